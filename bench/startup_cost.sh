#!/usr/bin/env bash
# Start-up cost of the editor beside a bare JUCE window (one DocumentWindow of
# 1020 x 600 with a label, built from the same JUCE libraries): both built in
# Release, each run for 2 s under Xvfb and ended as Ctrl+C would, 7 times
# each, turn about. The editor is the shipped one built to read the staged
# resource tree of the same build folder, so no installed tree is needed.
# Prints the median CPU time (user + system) and peak resident memory of each
# and the editor's ratios. A figure to read, not a test: it fails only when a
# run fails.
#
#   bash bench/startup_cost.sh [build-folder]     (default: build-startup)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-startup}"
runs=7
seconds=2

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
ninja -C "$build" -j4 lumora_staged_editor lumora_bare_window >/dev/null

PYTHONPATH="$root/bench" exec python3 - "$build/bench/lumora_staged_editor" "$build/bench/lumora_bare_window" "$runs" "$seconds" <<'PY'
import os, signal, statistics, subprocess, sys, tempfile, time
from xvfb_display import start_display

editor, bare, runs, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])

def run_once(program, env):
    # Each run gets a fresh home, so no saved setting carries over.
    with tempfile.TemporaryDirectory() as home:
        child = subprocess.Popen([program], env=dict(env, HOME=home),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        time.sleep(seconds)
        child.send_signal(signal.SIGINT)  # JUCE quits cleanly on it
        deadline = time.time() + 10
        while True:
            pid, status, usage = os.wait4(child.pid, os.WNOHANG)
            if pid:
                break
            if time.time() > deadline:
                child.kill()
                pid, status, usage = os.wait4(child.pid, 0)
                break
            time.sleep(0.02)
        err = child.stderr.read().decode(errors="replace")
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            raise SystemExit(f"{os.path.basename(program)} exited with {child.returncode}:\n{err}")
        for bad in ("JUCE Assertion", "Leaked objects detected"):
            if bad in err:
                print(f"warning: {os.path.basename(program)} reported: {bad}", file=sys.stderr)
        return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0

server, display = start_display()
try:
    env = dict(os.environ, DISPLAY=display)
    # Turn about, so that a change in the machine's load weighs on both.
    programs = {"bare window": bare, "editor": editor}
    samples = {name: [] for name in programs}
    for _ in range(runs):
        for name, program in programs.items():
            samples[name].append(run_once(program, env))
    results = {name: (statistics.median(s[0] for s in runs_of), statistics.median(s[1] for s in runs_of))
               for name, runs_of in samples.items()}
finally:
    server.terminate()
    server.wait()

with open("/proc/loadavg") as f:
    load = f.read().split()[0]
print(f"start-up cost over {seconds:g} s under Xvfb, median of {runs} runs (Release, load {load})")
print(f"{'':12} {'CPU (s)':>8} {'peak (MiB)':>11}")
for name, (cpu, peak) in results.items():
    print(f"{name:12} {cpu:8.3f} {peak:11.1f}")
bare_cpu, bare_peak = results["bare window"]
cpu, peak = results["editor"]
print(f"{'ratio':12} {cpu / bare_cpu:7.2f}x {peak / bare_peak:10.2f}x   (editor peak - bare peak: {peak - bare_peak:.1f} MiB)")
PY
