#!/usr/bin/env bash
# Runs `cmake --build <build folder>` with the options given, keeps its whole
# output in <build folder>/build.log and says how far it is at every tenth of
# its steps. On a failure it shows the errors.
#   scripts/build.sh <build folder> [cmake --build options...]
set -euo pipefail
build="$1"
shift
log="$build/build.log"
label="$(basename "$build")"
echo "$label: building (whole output in $log)"
if ! cmake --build "$build" "$@" 2>&1 | tee "$log" | awk -v label="$label" '
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
        split(substr($0, 2, RLENGTH - 2), n, "/")
        if (n[2] > 0 && int(10 * n[1] / n[2]) > shown) {
            shown = int(10 * n[1] / n[2])
            printf "%s: %d of %d build steps\n", label, n[1], n[2]
            fflush()
        }
    }'; then
    grep -E -A5 'error|FAILED' "$log" | head -80
    exit 1
fi
