#!/usr/bin/env bash
# The idle editor's CPU beside a bare JUCE window: the editor runs on the
# simulated unit (the development build, which plugs the unit in after
# three seconds), is left to finish its read-out, and then its CPU time is
# measured over 10 s of doing nothing, as is the bare window's. Both built
# in Release, under Xvfb, 3 runs each, turn about. Prints the median share
# of one core each takes and the difference. A figure to read, not a test.
#
#   bash bench/idle_cost.sh [build-folder]     (default: build-startup)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-startup}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j4 LumoraDeckOnSimulatedUnit lumora_bare_window lumora_resources >/dev/null

PYTHONPATH="$root/bench" exec python3 - "$build/tests/LumoraDeckOnSimulatedUnit" "$build/bench/lumora_bare_window" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time
from xvfb_display import start_display

editor, bare = sys.argv[1], sys.argv[2]
runs, settle, measure = 3, 20.0, 10.0
ticks = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks  # utime + stime

def idle_share(program, env):
    with tempfile.TemporaryDirectory() as home:
        child = subprocess.Popen([program], env=dict(env, HOME=home),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(settle)  # plug-in, read-out and first paints are over
            start = cpu_seconds(child.pid)
            time.sleep(measure)
            return (cpu_seconds(child.pid) - start) / measure
        finally:
            child.send_signal(signal.SIGINT)
            try:
                child.wait(10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()

server, display = start_display()
try:
    env = dict(os.environ, DISPLAY=display)
    samples = {"bare window": [], "editor": []}
    for _ in range(runs):
        samples["bare window"].append(idle_share(bare, env))
        samples["editor"].append(idle_share(editor, env))
finally:
    server.terminate()
    server.wait()

print(f"idle CPU over {measure:g} s after {settle:g} s, median of {runs} runs (Release, Xvfb)")
for name, values in samples.items():
    print(f"{name:12} {100 * statistics.median(values):6.2f} % of a core")
diff = statistics.median(samples["editor"]) - statistics.median(samples["bare window"])
print(f"{'difference':12} {100 * diff:6.2f} % of a core   (goal: within 1 %)")
PY
