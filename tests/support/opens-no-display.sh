#!/usr/bin/env bash
# Runs a command with DISPLAY naming a virtual display of its own that logs
# each client, and fails if the command connected to it: a command that needs
# no display must not open the caller's (or, with DISPLAY unset, whatever
# :0 is), which may go away while it runs.
#   opens-no-display.sh COMMAND [ARGS...]
set -euo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is missing (scripts/install-deps.sh installs it)"; exit 1; }
work="$(mktemp -d)"
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -audit 4 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 600); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "timed out waiting for Xvfb"; exit 1; }

DISPLAY=":$(head -n1 "$work/display")" "$@"
if grep -q "connected from" "$work/xvfb.log"; then
    echo "the command connected to the display it was given:"
    grep "connected from" "$work/xvfb.log"
    exit 1
fi
