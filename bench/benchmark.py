"""Interleaved benchmark of vantorel-demo.exe against the bare reference program (and the same
reference pinned to one processor, as the demo pins itself), under Wine on the session's virtual
display. Run through bench/run-benchmark, which builds both and provides
the display and the wineserver.

For each run it records:
- the frame rate, from Wine's own frame-rate trace (WINEDEBUG=+fps, one "approx N fps" line about
  every second), dropping the lines of the first two seconds after the window appeared;
- the time from launch to the window being shown (seen on the X display by xdotool);
- the peak resident memory of the program's process (VmHWM), read just before it is closed.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import threading
import time

FPS_LINE = re.compile(rb"approx ([0-9.]+)fps")
WARM_UP_SECONDS = 2.0


def wait_for_window(title, deadline):
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        if found.returncode == 0 and found.stdout.strip():
            return True
        time.sleep(0.01)
    return False


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


# After its main measurement the demo is measured in the other states its keys and a right drag
# select, to show where the frame time goes: (xdotool commands, state reached). The drag starts at
# the centre of the 683 x 384 client area of a 1366 x 768 screen and turns the cube by 21 degrees
# about its vertical axis and 15 about the horizontal one.
TURN = [["mousemove", "682", "384"], ["mousedown", "3"], ["mousemove", "717", "409"],
        ["mousemove", "752", "434"], ["mouseup", "3"]]
DEMO_PHASES = [
    ([["key", "t"]], "shaders, no texture"),
    ([["key", "Return"]], "fixed function, no texture"),
    ([["key", "t"]], "fixed function, texture"),
    ([["key", "Return"]] + TURN, "turned: shaders, texture"),
    ([["key", "t"]], "turned: shaders, no texture"),
]
PHASE_SECONDS = 4.0


def rates_between(lines, start, end):
    """Frame rates of the trace lines that arrived between start and end."""
    return [float(m.group(1)) for stamp, line in lines
            if start <= stamp < end and (m := FPS_LINE.search(line))]


def run_once(command, title, workdir, seconds, phases=()):
    env = dict(os.environ, WINEDEBUG="-all,+fps")
    launched = time.monotonic()
    process = subprocess.Popen(["wine"] + command, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    lines = []

    def read_trace():
        for line in process.stderr:
            lines.append((time.monotonic(), line))

    reader = threading.Thread(target=read_trace, daemon=True)
    reader.start()
    try:
        if not wait_for_window(title, launched + 60):
            raise RuntimeError("%s showed no window" % " ".join(command))
        shown = time.monotonic()
        time.sleep(seconds)
        main_end = time.monotonic()
        phase_windows = []
        for commands, _ in phases:
            for command in commands:
                subprocess.run(["xdotool"] + command, check=False)
                time.sleep(0.05)
            start = time.monotonic() + 1.5  # the first line after a key still mixes both states
            time.sleep(PHASE_SECONDS)
            phase_windows.append((start, time.monotonic()))
        memory = peak_memory_kib(process.pid)
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    reader.join(timeout=5)
    return {"startup": shown - launched, "memory": memory,
            "rates": rates_between(lines, shown + WARM_UP_SECONDS, main_end),
            "phases": [rates_between(lines, start, end) for start, end in phase_windows],
            "exit": process.returncode}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--reference", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--data", required=True, help="the demo's working directory")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=6.0)
    args = parser.parse_args()

    # The reference pinned to one processor, as the demo pins itself, is shown beside the plain
    # one: on a software rasteriser the pin alone costs most of the frame rate.
    programs = [("reference", [args.reference], "Vantorel Reference"),
                ("pinned", [args.reference, "--pinned"], "Vantorel Reference"),
                ("demo", [args.demo], "Vantorel Demo")]
    results = {name: [] for name, _, _ in programs}
    for round_number in range(1, args.rounds + 1):
        for name, command, title in programs:
            result = run_once(command, title, args.data, args.seconds,
                              DEMO_PHASES if name == "demo" else ())
            results[name].append(result)
            print("round %d %-9s  %6.1f fps  start-up %.2f s  peak %6.1f MiB  exit %s" % (
                round_number, name, statistics.median(result["rates"] or [0]), result["startup"],
                result["memory"] / 1024, result["exit"]), flush=True)

    summary = {}
    for name, runs in results.items():
        summary[name] = {
            "fps": statistics.median([rate for run in runs for rate in run["rates"]] or [0]),
            "startup": statistics.median(run["startup"] for run in runs),
            "memory": max(run["memory"] for run in runs) / 1024,
        }
    reference, pinned, demo = summary["reference"], summary["pinned"], summary["demo"]
    ratio = demo["fps"] / reference["fps"] if reference["fps"] else 0.0
    pinned_ratio = demo["fps"] / pinned["fps"] if pinned["fps"] else 0.0
    print()
    print("%-10s %12s %14s %16s" % ("", "frame rate", "start-up", "peak memory"))
    for name in ("reference", "pinned", "demo"):
        s = summary[name]
        print("%-10s %8.1f fps %12.2f s %12.1f MiB" % (name, s["fps"], s["startup"], s["memory"]))
    print()
    checks = [
        ("frame rate demo / reference = %.2f (target >= 0.75)" % ratio, ratio >= 0.75),
        ("start-up difference = %+.2f s (target <= +0.50 s)" % (demo["startup"] -
                                                              reference["startup"]),
         demo["startup"] - reference["startup"] <= 0.5),
        ("peak memory difference = %+.1f MiB (target <= +64 MiB)" % (demo["memory"] -
                                                                   reference["memory"]),
         demo["memory"] - reference["memory"] <= 64),
    ]
    for text, met in checks:
        print("%s  %s" % ("met   " if met else "MISSED", text))
    print("        frame rate demo / pinned reference = %.2f" % pinned_ratio)
    print()
    print("demo, by state (keys T and ENTER, and a right drag):")
    print("  %-30s %8.1f fps" % ("shaders, texture (start state)", demo["fps"]))
    for index, (_, state) in enumerate(DEMO_PHASES):
        rates = [rate for run in results["demo"] for rate in run["phases"][index]]
        print("  %-30s %8.1f fps" % (state, statistics.median(rates or [0])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
