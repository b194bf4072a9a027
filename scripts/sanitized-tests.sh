#!/usr/bin/env bash
# Builds one test binary with a sanitizer (clang) in a build folder of its
# own, on top of the GUI-free JUCE library and the core library only, and
# runs it once. Arguments: build folder name, CMake option that turns the
# sanitizer on, test target; the sanitizer's options come from the caller's
# environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/$1"
option="$2"
target="$3"
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -D"$option"=ON -DLUMORA_BUILD_BENCH=OFF >/dev/null
"$root/scripts/build.sh" "$build" --target "$target" -- -j "$jobs"
"$build/tests/$target" --gtest_brief=1
