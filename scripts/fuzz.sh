#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build-fuzz, on top of
# the GUI-free JUCE library and the core library only, and runs every target
# that has a seed folder fuzz/corpus/<target>/. Inputs the fuzzer finds go to
# fuzz-corpus-work/<target>/, crashes to fuzz-corpus-work/<target>-crash-*.
# With no arguments each target makes a fixed number of runs; arguments
# replace that and go to every target (for example -max_total_time=1800).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
work="$root/fuzz-corpus-work"
jobs="$(nproc)"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMORA_FUZZ=ON -DLUMORA_BUILD_TESTS=OFF -DLUMORA_BUILD_BENCH=OFF -DLUMORA_UNITY=ON >/dev/null
"$root/scripts/build.sh" "$build" --target lumora_fuzz -- -j "$jobs"

# Runs per target when no arguments are given. The receive path runs a whole
# device link (reset between inputs), so it makes fewer.
declare -A fixedRuns=([receive_path]=10000)

# One target's run; its figures go to its log's summary file.
fuzzOne() {
    local name="$1" seeds="$2"
    shift 2
    local args=("$@")
    if [ ${#args[@]} -eq 0 ]; then
        # An input that takes a minute loops: fail on it then, not after
        # libFuzzer's own twenty minutes.
        args=(-runs="${fixedRuns[$name]:-300000}" -seed=1 -timeout=60)
    fi
    local target="$build/fuzz/$name"
    mkdir -p "$work/$name"
    local started finished runs
    started="$(date +%s.%N)"
    if ! "$target" -artifact_prefix="$work/$name-" "${args[@]}" "$work/$name" "$seeds" >"$work/$name.log" 2>&1; then
        tail -60 "$work/$name.log" >"$work/$name.summary"
        return 1
    fi
    finished="$(date +%s.%N)"
    tail -1 "$work/$name.log" >"$work/$name.summary"
    # Inputs over the whole run's time (start-up and the corpus read
    # included); libFuzzer's own figure counts whole seconds.
    runs="$(grep -o '^Done [0-9]* runs' "$work/$name.log" | tail -1 | grep -o '[0-9]*' || true)"
    if [ -n "$runs" ]; then
        awk -v n="$name" -v r="$runs" -v a="$started" -v b="$finished" \
            'BEGIN { printf "%s: %d inputs in %.2f s, %d inputs/s\n", n, r, b - a, r / (b - a) }' >>"$work/$name.summary"
    fi
}

# The targets run side by side, as many at once as there are cores; each
# one's summary is printed in order when all have ended.
names=()
pids=()
for seeds in "$root"/fuzz/corpus/*/; do
    name="$(basename "$seeds")"
    if [ ! -x "$build/fuzz/$name" ]; then
        echo "fuzz/corpus/$name has no fuzz target $name" >&2
        exit 1
    fi
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        sleep 0.2
    done
    echo "fuzzing $name"
    fuzzOne "$name" "$seeds" "$@" &
    names+=("$name")
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed=1
    cat "$work/${names[$i]}.summary"
done
exit $failed
