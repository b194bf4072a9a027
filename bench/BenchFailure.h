#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>

// A benchmark whose work did not happen (a road that went another way, a
// wait that ran out): reported, and the run fails (main returns non-zero).
inline bool anyBenchmarkFailed = false;

inline void failBenchmark (benchmark::State& state, const char* why)
{
    anyBenchmarkFailed = true;
    std::fprintf (stderr, "BENCHMARK FAILED: %s\n", why);
    state.SkipWithError (why);
}
