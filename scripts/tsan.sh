#!/usr/bin/env bash
# Builds the device link's flood test with ThreadSanitizer (clang) in
# build-tsan, on top of the GUI-free JUCE library and the core library only,
# and runs it once: a bounded run with fixed seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-tsan"
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_TSAN=ON -DLUMORA_BUILD_BENCH=OFF >/dev/null
if ! cmake --build "$build" --target tsan_tests -- -j "$jobs" >"$build/build.log" 2>&1; then
    grep -E -A5 'error|FAILED' "$build/build.log" | head -80
    exit 1
fi
mkdir -p "$build/home"
HOME="$build/home" TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$build/tests/tsan_tests"
