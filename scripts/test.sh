#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything in Debug
# (warnings in our own code fail the build; the libraries' sources compiled a
# few at a time, as in the sanitizer builds, which saves most of their
# compile time) and runs every test. The sanitizer runs, a brief benchmark run and the fuzz
# targets come first; the test suite runs last, on a virtual display started
# here, so that its summary closes the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# Every tracked source as the repository's .clang-format lays it out; the
# first difference fails the run before anything is built.
git -C "$root" ls-files -z -- '*.cpp' '*.h' | (cd "$root" && xargs -0 -r clang-format --dry-run -Werror)
build="$root/build"
jobs="$(nproc)"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMORA_WERROR=ON -DLUMORA_UNITY=ON >/dev/null
"$root/scripts/build.sh" "$build" -- -j "$jobs"
# The device link's flood test, the update check and the firmware file's
# loader under ThreadSanitizer, in their own small build.
"$root/scripts/tsan.sh"
# The device link's tests under AddressSanitizer + UBSan, in their own build.
"$root/scripts/asan.sh"
# The benchmarks, briefly, so the log shows their figures (Debug build; the
# figures that count come from the Release run given in docs/benchmarks.md).
"$build/bench/lumora_bench" --benchmark_min_time=0.01
# The fuzz targets in their own sanitizer build, a fixed number of runs each.
"$root/scripts/fuzz.sh"
# Every test; window tests on the virtual display, one at a time.
cd "$build"
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    ctest --output-on-failure -j "$jobs" --timeout 300 "$@"
