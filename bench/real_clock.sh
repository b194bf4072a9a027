#!/usr/bin/env bash
# The editor on the real clock against the simulated unit answering 1 ms late
# from a thread of its own: plug-in to editor painted beside the floor of its
# exchanges, and patch switches (one that downloads the patch; to a patch
# already loaded, the row next to the one shown and a jump of many rows down
# or up the list) from the unit's report to the paint, medians printed. Built
# in Release, run under Xvfb with an empty home. A figure to read, not a test.
#
#   bash bench/real_clock.sh [switches] [build-folder]   (defaults: 100, build-startup)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
switches="${1:-100}"
build="${2:-$root/build-startup}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j4 lumora_real_clock_bench >/dev/null

PYTHONPATH="$root/bench" exec python3 - "$build/bench/lumora_real_clock_bench" "$switches" <<'PY'
import os, subprocess, sys, tempfile
from xvfb_display import start_display

program, switches = sys.argv[1], sys.argv[2]
server, display = start_display()
try:
    with tempfile.TemporaryDirectory() as home:
        result = subprocess.run([program, switches], env=dict(os.environ, DISPLAY=display, HOME=home),
                                stderr=subprocess.PIPE, text=True)
    # A bare Xvfb lacks the window manager's atoms; JUCE says so on every query.
    sys.stderr.write("".join(l for l in result.stderr.splitlines(True) if "BadAtom" not in l))
finally:
    server.terminate()
    server.wait()
sys.exit(result.returncode)
PY
