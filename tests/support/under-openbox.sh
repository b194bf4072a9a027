#!/usr/bin/env bash
# Runs the tests of a GoogleTest binary that match a filter, each in a
# process of its own as ctest runs them, on a virtual display of their own
# that Openbox manages: the windows then meet a window manager as on a
# user's desktop. The display and the manager end with the script. Given
# PART and PARTS, it runs only every PARTS-th of those tests, from the
# PART-th on (1-based), so that a group can be split among ctest entries.
#   under-openbox.sh BINARY FILTER [PART PARTS]
# LUMORA_SCREEN=WIDTHxHEIGHT sizes the screen (1280x800 unless given).
set -euo pipefail
binary="$1"
filter="$2"
part="${3:-1}"
parts="${4:-1}"
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/install-deps.sh installs it)"; exit 1; }
command -v openbox >/dev/null || { echo "openbox is missing (scripts/install-deps.sh installs it)"; exit 1; }

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until a file has something in it (the display's number, openbox's
# start), for a minute at most.
wait_for() {
    for _ in $(seq 600); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    echo "timed out waiting for $2"
    exit 1
}

Xvfb -displayfd 3 -screen 0 "${LUMORA_SCREEN:-1280x800}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
wait_for "$work/display" "Xvfb"
export DISPLAY=":$(head -n1 "$work/display")"

# The system's own configuration, whatever the user's says; the start
# command runs once openbox manages the screen.
config=()
[ -f /etc/xdg/openbox/rc.xml ] && config=(--config-file /etc/xdg/openbox/rc.xml)
openbox "${config[@]}" --startup "sh -c 'echo up > $work/openbox'" >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for "$work/openbox" "openbox"

mapfile -t tests < <("$binary" --gtest_list_tests --gtest_filter="$filter" |
    awk -v part="$part" -v parts="$parts" \
        '/^[^ ]/ { suite = $1 } /^  / { if (n++ % parts == part - 1) print suite $1 }')
[ ${#tests[@]} -gt 0 ] || { echo "no test matches $filter (part $part of $parts)"; exit 1; }
failed=()
for t in "${tests[@]}"; do
    echo "=== $t under openbox"
    "$binary" --gtest_filter="$t" || failed+=("$t")
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'failed under openbox: %s\n' "${failed[@]}"
    exit 1
fi
echo "${#tests[@]} tests passed under openbox"
