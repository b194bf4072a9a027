#!/usr/bin/env bash
# Builds test binaries with a sanitizer (clang) in a build folder of their
# own and runs each once, on a virtual display. Arguments: build folder
# name, CMake option that turns the sanitizer on, one or more test targets;
# the sanitizer's options come from the caller's environment.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/$1"
option="$2"
shift 2
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -D"$option"=ON -DLUMORA_BUILD_BENCH=OFF -DLUMORA_UNITY=ON >/dev/null
targets=()
for t in "$@"; do targets+=(--target "$t"); done
"$root/scripts/build.sh" "$build" "${targets[@]}" -- -j "$jobs"
# Side by side, on one virtual display of their own (painted views ask for
# the screen's size); each binary's output is printed whole when it ends.
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" bash -c '
    pids=()
    for t in "$@"; do
        "$0/tests/$t" --gtest_brief=1 >"$0/tests/$t.log" 2>&1 &
        pids+=($!)
    done
    failed=0
    for i in "${!pids[@]}"; do
        t="${@:i+1:1}"
        wait "${pids[$i]}" || failed=1
        cat "$0/tests/$t.log"
    done
    exit $failed' "$build" "$@"
