#!/usr/bin/env bash
# Builds the device link's tests with AddressSanitizer + UndefinedBehaviorSanitizer
# (clang) in build-asan, on top of the GUI-free JUCE library and the core
# library only, and runs them once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-asan"
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_ASAN=ON -DLUMORA_BUILD_BENCH=OFF >/dev/null
if ! cmake --build "$build" --target asan_tests -- -j "$jobs" >"$build/build.log" 2>&1; then
    grep -E -A5 'error|FAILED' "$build/build.log" | head -80
    exit 1
fi
mkdir -p "$build/home"
HOME="$build/home" ASAN_OPTIONS="detect_leaks=1 abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
    "$build/tests/asan_tests" --gtest_brief=1
