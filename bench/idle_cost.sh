#!/usr/bin/env bash
# The idle editor's CPU beside a bare JUCE window: the editor runs on the
# simulated unit (the development build, which plugs the unit in after
# three seconds), is left to finish its read-out with the editor screen
# uncovered (no launch tips, no update prompt), and then its CPU time is
# measured over 10 s of doing nothing, as is the bare window's, side by side
# over the same seconds. Both built in Release, under Xvfb, 5 runs at each UI
# scale asked for (the editor's saved "Rate"; the bare window as large).
# Prints the median share of one core each takes and the median of the runs'
# differences per scale. A figure to read, not a test.
#
#   bash bench/idle_cost.sh [build-folder] [scale ...]   (defaults: build-startup, 1.0 1.2)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-startup}"
shift || true
scales="${*:-1.0 1.2}"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j4 LumoraDeckOnSimulatedUnit lumora_bare_window lumora_resources >/dev/null

# The version whose launch tips count as seen.
version="$(sed -n 's/.*appVersionCode{"\([0-9]*\)"}.*/\1/p' "$root/constants/AppConstants.h")"
[ -n "$version" ] || { echo "no appVersionCode in constants/AppConstants.h" >&2; exit 1; }

PYTHONPATH="$root/bench" exec python3 - "$build/tests/LumoraDeckOnSimulatedUnit" "$build/bench/lumora_bare_window" \
    "$version" $scales <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time
from xvfb_display import start_display

editor, bare, app_version, scales = sys.argv[1], sys.argv[2], sys.argv[3], [float(s) for s in sys.argv[4:]]
runs, settle, measure = 5, 20.0, 10.0

def cpu_seconds(pid):
    # Time on a CPU in nanoseconds, summed over the threads: the clock ticks
    # of /proc/<pid>/stat count whole 10 ms, too coarse for a tenth of a
    # percent over 10 s. A thread that ends inside the window is not counted;
    # the idle programs start none.
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9

def write_settings(home, name, values):
    folder = os.path.join(home, "." + name)
    os.makedirs(folder)
    with open(os.path.join(folder, name + ".settings"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n')
        f.writelines(f'  <VALUE name="{key}" val="{value}"/>\n' for key, value in values.items())
        f.write('</PROPERTIES>\n')

def start(program, scale, env, home):
    # The editor's scale is its saved setting; the bare window takes it as its argument.
    # The editor screen itself is measured: this version's launch tips were
    # seen ("softwareVersion"), and the update prompts are turned off
    # ("donotShowUpdateTips" in the update records' settings), as a user
    # leaves them; the update check itself still runs.
    write_settings(home, "Lumora Deck", {"Rate": f"{scale:g}", "softwareVersion": app_version})
    write_settings(home, "KR-6006", {"donotShowUpdateTips": "1"})  # updateSettingsName()
    args = [program, f"{scale:g}"] if program == bare else [program]
    return subprocess.Popen(args, env=dict(env, HOME=home), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

def stop(child):
    child.send_signal(signal.SIGINT)
    try:
        child.wait(10)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()

def idle_shares(scale, env):
    # Both programs over the same seconds: what the machine does meanwhile
    # falls on both alike, and their difference moves less than either.
    with tempfile.TemporaryDirectory() as bare_home, tempfile.TemporaryDirectory() as editor_home:
        children = {"bare window": start(bare, scale, env, bare_home),
                    "editor": start(editor, scale, env, editor_home)}
        try:
            time.sleep(settle)  # plug-in, read-out and first paints are over
            begin = {name: cpu_seconds(child.pid) for name, child in children.items()}
            time.sleep(measure)
            return {name: (cpu_seconds(child.pid) - begin[name]) / measure for name, child in children.items()}
        finally:
            for child in children.values():
                stop(child)

server, display = start_display()
try:
    env = dict(os.environ, DISPLAY=display)
    samples = {scale: [] for scale in scales}
    for _ in range(runs):
        for scale in scales:
            samples[scale].append(idle_shares(scale, env))
finally:
    server.terminate()
    server.wait()

with open("/proc/loadavg") as f:
    load = f.read().split()[0]
print(f"idle CPU over {measure:g} s after {settle:g} s, median of {runs} runs (Release, Xvfb, load {load})")
print(f"{'UI scale':8} {'bare window':>12} {'editor':>12} {'difference':>12}   (% of a core; goal: within 0.5)")
for scale, of in samples.items():
    bare_share, editor_share = (statistics.median(run[name] for run in of) for name in ("bare window", "editor"))
    difference = statistics.median(run["editor"] - run["bare window"] for run in of)
    print(f"{scale:<8.1f} {100 * bare_share:12.2f} {100 * editor_share:12.2f} {100 * difference:12.2f}")
PY
