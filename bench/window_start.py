#!/usr/bin/env python3
"""What starting the window host costs, on a virtual X display (Xvfb): for each executable given
(a build before and after a change, side by side in the same run) and each way of starting the
window (the automatic choice, no host option, and --window), the wall time from the start to the
BRELIX window shown, the CPU time of the process to that point and through its end by SIGTERM
(all its threads, from wait4), and, from one run under strace, the connections it made to the X
server and its system calls. The runs take turns, round after round; medians are shown. The
automatic choice should cost what --window costs: the window's display is started once.
Usage: bench/window_start.py [--rounds N] [BRELIX_EXECUTABLE ...]"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

WAYS = {"automatic": [], "--window": ["--window"]}


def start_display(work):
    """An Xvfb display of its own; its number once it takes connections."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as names:
        number = names.readline().strip()
    if not number:
        sys.exit("Xvfb could not start a display")
    display = ":" + number
    for _ in range(50):
        if subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    return xvfb, display


def environment(display):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    env.pop("WAYLAND_DISPLAY", None)
    return env


def window_shown(env):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^BRELIX$"], env=env,
                          capture_output=True).returncode == 0


def one_start(brelix, options, env, work):
    """Milliseconds to the window shown, CPU milliseconds of the whole run."""
    began = time.perf_counter()
    process = subprocess.Popen([brelix, "--scale", "1"] + options, cwd=work, env=env,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while not window_shown(env):
        if process.poll() is not None:
            sys.exit(f"{brelix} {' '.join(options)} ended before its window showed")
        if time.perf_counter() - began > 30:
            process.kill()
            sys.exit(f"{brelix} {' '.join(options)} showed no window")
    shown_ms = (time.perf_counter() - began) * 1000
    process.send_signal(signal.SIGTERM)
    _, _, usage = os.wait4(process.pid, 0)
    process.returncode = 0  # reaped here
    return shown_ms, (usage.ru_utime + usage.ru_stime) * 1000


def traced(brelix, options, env, work, display_number):
    """X connections and system calls of one start, from strace."""
    log = os.path.join(work, "strace.log")
    process = subprocess.Popen(
        ["strace", "-f", "-qq", "-o", log, brelix, "--scale", "1"] + options, cwd=work, env=env,
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    began = time.perf_counter()
    while not window_shown(env) and time.perf_counter() - began < 60:
        time.sleep(0.05)
    # To the program itself: strace stops tracing on a SIGTERM of its own and waits on.
    with open(f"/proc/{process.pid}/task/{process.pid}/children") as children:
        for child in children.read().split():
            os.kill(int(child), signal.SIGTERM)
    process.wait()
    socket = re.compile(r'connect\(.*X11-unix/X%s"' % display_number)
    connections = calls = 0
    with open(log) as lines:
        for line in lines:
            calls += 1
            connections += bool(socket.search(line))
    return connections, calls


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("executables", nargs="*", default=["build/release/brelix"])
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "strace"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is not installed (scripts/install-deps.sh bench installs it)")
    executables = [os.path.realpath(e) for e in args.executables]
    work = tempfile.mkdtemp()
    xvfb, display = start_display(work)
    try:
        env = environment(display)
        runs = [(e, way) for e in executables for way in WAYS]
        shown = {run: [] for run in runs}
        cpu = {run: [] for run in runs}
        for run in runs:  # a warm-up of each, for the page cache
            one_start(run[0], WAYS[run[1]], env, work)
        for _ in range(args.rounds):
            for run in runs:
                ms, cpu_ms = one_start(run[0], WAYS[run[1]], env, work)
                shown[run].append(ms)
                cpu[run].append(cpu_ms)
        print(f"Xvfb {display}, {args.rounds} rounds, medians; X connections and system calls "
              "from one run under strace")
        print(f"{'executable':<44} {'start':<10} {'to window ms':>12} {'CPU ms':>8} "
              f"{'X conn.':>7} {'syscalls':>8}")
        for run in runs:
            connections, calls = traced(run[0], WAYS[run[1]], env, work, display[1:])
            print(f"{run[0]:<44} {run[1]:<10} {statistics.median(shown[run]):>12.1f} "
                  f"{statistics.median(cpu[run]):>8.1f} {connections:>7} {calls:>8}")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
