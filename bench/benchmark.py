"""Interleaved benchmark of vantorel-demo.exe against two references of ours, under Wine on the
session's virtual display: the same-work reference (bench/same_work.cpp), which draws per frame
exactly what the demo must draw, and the bare loop (bench/bare_loop.cpp), which only clears and
swaps in the same window. Run through bench/run-benchmark, which builds the programs and provides
the display and the wineserver.

Each round measures, for every demo state (the start state, the cube turned, turned and tilted,
fixed-function lighting, textures off, the start view in full screen), the demo brought to that
state by its own keys and a right drag (ALT+ENTER for full screen), and the same-work reference
started in it; then the bare loop, and the same-work reference without anisotropic filtering and
without multisampling, which show what those two cost, and at 16x anisotropy, which shows what
a driver workaround that lowers the level gains. Both programs take the anisotropy level
from the program's driver workaround table, so where a workaround lowers it both run at the
lowered level. Every program runs with a process mask that leaves processor 0 out: each pins its
main thread to the lowest processor of its mask, and processor 0 is where every other pinned
program of the machine lands. Every other round runs in the opposite order, and a ratio of two
programs is the median of each round's own ratio, so the machine's drift over a long run cancels
out.

For each run it records:
- the frame rate, from Wine's own frame-rate trace (WINEDEBUG=+fps, one "approx N fps" line about
  every second), from WARM_UP_SECONDS after the state was reached;
- the time from launch to the window being shown (seen on the X display by xdotool);
- the peak resident memory of the program's process (VmHWM), read just before it is closed;
- with --frame-times, the time of every frame over the same span: the program runs with the swap
  probe (bench/swap_probe.c) preloaded, which stamps each glXSwapBuffers call, and a frame is the
  time from one swap's return to the next one's; and the processor time the program's threads
  (llvmpipe's among them) had over the span, per frame, which a loaded machine changes far less
  than the frame rate, since time spent waiting for a processor is not in it.

With --paired N the rounds give way to one measurement per state with both programs alive at
once, taking N turns of a second each while the other is stopped (run_paired says how and why):
the machine this runs on changes its speed from one second to the next by several per cent, so
runs ten seconds apart differ by as much, and turns a second apart cancel far more of it. Each
pair of turns gives one ratio; the report has their median, mean and the mean's 95 % interval.
With --control a second same-work reference takes the demo's place, which shows what the method
itself favours.

The screen is the session's virtual display (bench/run-benchmark --screen WxH, 1366x768 by
default): the window is half of it in each direction, full screen all of it, and the drags start
at its centre.
"""

import argparse
import bisect
import glob
import json
import math
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

FPS_LINE = re.compile(rb"approx ([0-9.]+)fps")
WARM_UP_SECONDS = 2.0

DEFAULT_SCREEN = "1366x768"
DEGREES_PER_PIXEL = 0.3  # of a right drag
SCREEN = re.compile(r"([1-9][0-9]*)x([1-9][0-9]*)")


def parse_screen(text):
    """(width, height) of a screen given as WIDTHxHEIGHT in pixels."""
    match = SCREEN.fullmatch(text)
    if not match:
        raise argparse.ArgumentTypeError("a screen is WIDTHxHEIGHT in pixels, not %r" % text)
    return int(match.group(1)), int(match.group(2))


def centre_of(screen):
    """A point near the middle of the client area of the demo's window, centred on the screen at
    half its size: (682, 384) on 1366 x 768."""
    width, height = screen
    return width // 2 - 1, height // 2


def turn(centre, heading, pitch):
    """The demo's right drag, in one move from `centre`, that turns the cube by heading and pitch
    degrees, and the same-work reference's arguments for it."""
    x, y = centre
    dx, dy = round(heading / DEGREES_PER_PIXEL), round(pitch / DEGREES_PER_PIXEL)
    drag = [["mousemove", str(x), str(y)], ["mousedown", "3"],
            ["mousemove", str(x + dx), str(y + dy)], ["mouseup", "3"]]
    return drag, ["--heading", str(heading), "--pitch", str(pitch)]


def key(centre, name):
    # Without a window manager keys go to the window under the pointer.
    return [["mousemove", str(centre[0]), str(centre[1])], ["key", name]]


def states(centre):
    """(name, label, the demo's input from its start state, the same-work reference's arguments)
    of every state, with the drags and keys at `centre`. The tilt shows the top face at a grazing
    angle, where anisotropic filtering takes the most samples."""
    return [
        ("start", "start state", [], []),
        ("turned", "turned 30°", *turn(centre, 30, 0)),
        ("tilted", "turned and tilted", *turn(centre, 21, 15)),
        ("fixed", "fixed function", key(centre, "Return"), ["--fixed"]),
        ("untextured", "textures off", key(centre, "t"), ["--untextured"]),
        ("fullscreen", "full screen", key(centre, "alt+Return"), ["--fullscreen"]),
    ]


# The states' names and labels; a run takes its input from states() at its own screen.
STATES = states(centre_of(parse_screen(DEFAULT_SCREEN)))

# What the benchmark takes away from the same-work reference to show a cost, and in which states.
COSTS = [
    ("no-anisotropy", "same work, anisotropy 1x", ["--anisotropy", "1"], ("start", "tilted")),
    ("single-sample", "same work, 1 sample", ["--single-sample"], ("start", "tilted")),
    # Where a driver workaround lowers the level, what the driver's highest would cost (the
    # driver clamps 16 to its own limit); elsewhere the same as the same work.
    ("full-anisotropy", "same work, anisotropy 16x", ["--anisotropy", "16"],
     ("start", "tilted", "fullscreen")),
]


def measured_processors():
    """Every processor this process may use but the lowest, when there are more than one."""
    available = sorted(os.sched_getaffinity(0))
    return set(available[1:]) if len(available) > 1 else set(available)


def wait_for_window(title, deadline, known=()):
    """The X window of a shown window with this title that is not one of `known`; None if none
    came by the deadline."""
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False)
        new = [window for window in found.stdout.decode().split() if window not in known]
        if found.returncode == 0 and new:
            return new[0]
        time.sleep(0.01)
    return None


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def parse_environment(text):
    """(NAME, VALUE) of a NAME=VALUE setting."""
    name, equals, value = text.partition("=")
    if not equals or not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", name):
        raise argparse.ArgumentTypeError("a setting is NAME=VALUE, not %r" % text)
    return name, value


def percentile(ordered, fraction):
    """The nearest-rank percentile of an ascending list: the smallest value that at least
    `fraction` of the values do not exceed."""
    rank = max(1, math.ceil(fraction * len(ordered)))
    return ordered[rank - 1]


def read_swaps(path):
    """The (entry, return) stamps in seconds of every swap in one of the probe's records."""
    with open(path, "rb") as handle:
        (count,) = struct.unpack("=Q", handle.read(8))
        stamps = struct.unpack("=%dQ" % (2 * count), handle.read(16 * count))
    return [(stamps[i] / 1e9, stamps[i + 1] / 1e9) for i in range(0, len(stamps), 2)]


def frame_times(swaps, start, end):
    """Median, 99th percentile and maximum in milliseconds of the frames that end in [start, end):
    each the time from one swap's return to the next one's, with how many there were, and the
    median of the part of each frame before its swap (from the return of the one before to its
    own entry)."""
    frames, before = [], []
    for (_, previous), (entered, returned) in zip(swaps, swaps[1:]):
        if start <= returned < end:
            frames.append((returned - previous) * 1000)
            before.append((entered - previous) * 1000)
    if not frames:
        return None
    frames.sort()
    return {"frames": len(frames), "median": statistics.median(frames),
            "p99": percentile(frames, 0.99), "max": frames[-1],
            "before swap": statistics.median(before)}


def drawing_process(record):
    """The process number of the program that swaps, from the name of the probe's record with the
    most swaps so far; None before any."""
    counts = []
    for path in glob.glob(record + ".*"):
        with open(path, "rb") as handle:
            counts.append((struct.unpack("=Q", handle.read(8))[0], path))
    return int(max(counts)[1].rsplit(".", 1)[1]) if counts else None


def processor_seconds(pid):
    """The processor time, user and system, that every thread of process `pid` has had so far;
    None without a process."""
    if pid is None:
        return None
    try:
        with open("/proc/%d/stat" % pid) as handle:
            # The fields after the command's name, which is in brackets and may hold spaces.
            fields = handle.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def xdotool(*words):
    subprocess.run(["xdotool"] + list(words), stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)


def launch(command, workdir, processors, settings=(), probe=None, stderr=subprocess.DEVNULL):
    """One of the programs started under Wine on `processors`, with Wine's frame-rate trace on
    its standard error; with `probe` (the swap probe's library and a record's path, less the
    process number the probe adds), preloaded with the probe, any earlier record removed."""
    env = dict(os.environ, WINEDEBUG="-all,+fps")
    env.update(settings)
    if probe:
        library, record = probe
        env["LD_PRELOAD"] = library
        env["VANTOREL_SWAP_PROBE"] = record
        for old in glob.glob(record + ".*"):
            os.remove(old)
    return subprocess.Popen(["wine"] + command, cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=stderr,
                            preexec_fn=lambda: os.sched_setaffinity(0, processors))


def run_once(command, title, workdir, seconds, processors, centre, inputs=(), settings=(),
             probe=None):
    """One run of a program. With `probe` (the swap probe's library and a record's path, less
    the process number the probe adds), its frame times too."""
    launched = time.monotonic()
    process = launch(command, workdir, processors, settings, probe, subprocess.PIPE)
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
        time.sleep(0.5)
        for step in inputs:
            xdotool(*step)
            time.sleep(0.05)
        time.sleep(WARM_UP_SECONDS)
        start = time.monotonic()
        drawing = drawing_process(probe[1]) if probe else None
        cpu_at_start = processor_seconds(drawing)
        time.sleep(seconds)
        end = time.monotonic()
        cpu_at_end = processor_seconds(drawing)
        memory = peak_memory_kib(process.pid)
        for step in key(centre, "Escape"):
            xdotool(*step)
        process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    reader.join(timeout=5)
    rates = [float(m.group(1)) for stamp, line in lines
             if start <= stamp < end and (m := FPS_LINE.search(line))]
    run = {"fps": statistics.median(rates) if rates else 0.0, "startup": shown - launched,
           "memory": memory / 1024, "exit": process.returncode}
    if probe:
        # Only the process that drew made a record; every Wine process has the probe loaded.
        records = [read_swaps(path) for path in sorted(glob.glob(probe[1] + ".*"))]
        for path in glob.glob(probe[1] + ".*"):
            os.remove(path)
        swaps = max(records, key=len) if records else []
        times = run["frame times"] = frame_times(swaps, start, end)
        if times and cpu_at_start is not None and cpu_at_end is not None:
            times["processor per frame"] = (cpu_at_end - cpu_at_start) * 1000 / times["frames"]
    return run


# The paired mode: both programs alive side by side, taking turns.
PAIRED_SETTLE_SECONDS = 0.2  # after a program is let go on, before its frames count
PAIRED_SLICE_SECONDS = 1.0


def slice_order(pairs):
    """The series of every slice in turn: the pairs alternate which program goes first (same
    work, demo; demo, same work; ...), so a drift of the machine within a pair favours neither."""
    order = []
    for index in range(pairs):
        first, second = ("same work", "demo") if index % 2 == 0 else ("demo", "same work")
        order += [first, second]
    return order


def rate_in(swaps, span):
    """Frames per second of the swaps that returned in `span`, (start, end) in seconds."""
    start, end = span
    # The swaps come in the order they returned.
    first = bisect.bisect_left(swaps, start, key=lambda swap: swap[1])
    last = bisect.bisect_left(swaps, end, key=lambda swap: swap[1])
    return (last - first) / (end - start)


def paired_figures(demo_rates, same_rates):
    """The figures of one state's pairs: the programs' median slice rates, and the demo / same
    work ratio of each pair with the ratios' median, mean and the mean's 95 % interval (normal
    approximation; the interval needs two pairs)."""
    ratios = [demo / same for demo, same in zip(demo_rates, same_rates) if same]
    figures = {"demo fps": statistics.median(demo_rates),
               "same work fps": statistics.median(same_rates), "ratios": ratios,
               "median": statistics.median(ratios), "mean": statistics.mean(ratios)}
    if len(ratios) >= 2:
        half = 1.96 * statistics.stdev(ratios) / math.sqrt(len(ratios))
        figures["interval"] = (figures["mean"] - half, figures["mean"] + half)
    return figures


def signal_process(pid, number):
    try:
        os.kill(pid, number)
    except ProcessLookupError:
        raise RuntimeError("process %d ended while it was measured" % pid) from None


def run_paired(args, state, processors, probe_library, pairs, control=False):
    """One state measured with both programs alive: the same-work reference started in the state,
    then the demo brought to it by its input on top, the X focus then set on the demo's window.
    The two take turns: one is stopped (SIGSTOP), the other raised and let go on (SIGCONT) for a
    slice, its frames counted from the swap probe's stamps once it has settled. A stopped
    program uses no processor, so each slice has the machine to itself as a run of its own
    would, and the turns a second apart see the same machine, which runs minutes apart do not.
    The explicit focus keeps the activation with the demo whichever window is on top: without a
    window manager the focus otherwise follows the pointer, and the demo draws only while active.
    With `control`, a second same-work reference stands in for the demo, which shows what the
    method itself favours. Returns the rates of every slice of each, and the programs' exits."""
    by_name = {entry[0]: entry for entry in states(centre_of(args.screen))}
    _, _, inputs, arguments = by_name[state]
    folder = tempfile.mkdtemp(prefix="vantorel-paired-")
    records = {"same work": os.path.join(folder, "same"), "demo": os.path.join(folder, "demo")}
    same_command = [args.same_work] + arguments
    if control:
        second, second_title, inputs = same_command, "Vantorel Same Work", []
    else:
        second, second_title = [args.demo], "Vantorel Demo"
    processes, pids, spans = {}, {}, {"same work": [], "demo": []}
    try:
        processes["same work"] = launch(same_command, args.data, processors, args.environment,
                                        (probe_library, records["same work"]))
        same_window = wait_for_window("Vantorel Same Work", time.monotonic() + 60)
        if not same_window:
            raise RuntimeError("the same-work reference showed no window")
        time.sleep(0.5)
        processes["demo"] = launch(second, args.data, processors, args.environment,
                                   (probe_library, records["demo"]))
        demo_window = wait_for_window(second_title, time.monotonic() + 60, known=(same_window,))
        if not demo_window:
            raise RuntimeError("%s showed no window" % second[0])
        windows = {"same work": same_window, "demo": demo_window}
        time.sleep(0.5)
        for step in inputs:
            xdotool(*step)
            time.sleep(0.05)
        xdotool("windowfocus", "--sync", demo_window)
        time.sleep(WARM_UP_SECONDS)
        for series, record in records.items():
            pids[series] = drawing_process(record)
            if pids[series] is None:
                raise RuntimeError("%s drew no frame" % series)
        for pid in pids.values():
            signal_process(pid, signal.SIGSTOP)
        for series in slice_order(pairs):
            xdotool("windowraise", windows[series])
            signal_process(pids[series], signal.SIGCONT)
            begun = time.monotonic()
            time.sleep(PAIRED_SETTLE_SECONDS + PAIRED_SLICE_SECONDS)
            ended = time.monotonic()
            signal_process(pids[series], signal.SIGSTOP)
            spans[series].append((begun + PAIRED_SETTLE_SECONDS, ended))
        for pid in pids.values():
            signal_process(pid, signal.SIGCONT)
        for series in ("demo", "same work"):
            xdotool("windowraise", windows[series])
            xdotool("windowfocus", "--sync", windows[series])
            xdotool("key", "Escape")
            processes[series].wait(timeout=30)
    finally:
        for pid in pids.values():
            try:
                os.kill(pid, signal.SIGCONT)
            except ProcessLookupError:
                pass
        for process in processes.values():
            if process.poll() is None:
                process.kill()
                process.wait()
    rates = {}
    for series, record in records.items():
        swaps = read_swaps("%s.%d" % (record, pids[series]))
        rates[series] = [rate_in(swaps, span) for span in spans[series]]
    shutil.rmtree(folder, ignore_errors=True)
    return rates, {series: process.returncode for series, process in processes.items()}


def paired_main(args, processors):
    """Every state (or those asked for) measured by run_paired, then the table and the goals."""
    probe_library = os.path.abspath(args.frame_times)
    results = {}
    for name, _, _, _ in STATES:
        if args.states and name not in args.states:
            continue
        rates, exits = run_paired(args, name, processors, probe_library, args.paired,
                                  args.control)
        figures = results[name] = paired_figures(rates["demo"], rates["same work"])
        figures.update({"demo rates": rates["demo"], "same work rates": rates["same work"],
                        "exits": exits})
        print("paired  %-11s %4d pairs  demo %7.1f fps  same work %7.1f fps  ratio median %.3f"
              "  mean %.3f  95%% %.3f-%.3f  exits %s  load %.1f %.1f %.1f" % (
                  name, len(figures["ratios"]), figures["demo fps"], figures["same work fps"],
                  figures["median"], figures["mean"], *figures.get("interval", (0, 0)),
                  "/".join(str(code) for code in exits.values()), *os.getloadavg()), flush=True)
    print()
    second = "same work (control)" if args.control else "demo"
    print("%s / same work, %d pairs of %.1f s slices per state" % (second, args.paired,
                                                                  PAIRED_SLICE_SECONDS))
    for name, label, _, _ in STATES:
        if name in results:
            figures = results[name]
            low, high = figures.get("interval", (float("nan"), float("nan")))
            print("%s  %-19s median %.3f, mean %.3f, 95 %% interval of the mean %.3f-%.3f "
                  "(goal >= 0.98)" % ("met   " if figures["median"] >= 0.98 else "MISSED", label,
                                      figures["median"], figures["mean"], low, high))
    if args.json:
        with open(args.json, "w") as handle:
            json.dump({"paired": args.paired, "control": args.control, "screen": args.screen,
                       "environment": dict(args.environment), "states": results}, handle,
                      indent=1)
    return 0


def plan(args):
    """The runs of one round, in order: (series, state, command, title, inputs)."""
    demo = ([args.demo], "Vantorel Demo")
    same = ([args.same_work], "Vantorel Same Work")
    runs = []
    for name, _, inputs, arguments in states(centre_of(args.screen)):
        if args.states and name not in args.states:
            continue
        runs.append(("demo", name, demo[0], demo[1], inputs))
        runs.append(("same work", name, same[0] + arguments, same[1], []))
        if name == "start":
            runs.append(("bare loop", name, [args.bare_loop], "Vantorel Bare Loop", []))
        for _, label, extra, costed in COSTS:
            if name in costed and not args.no_costs:
                runs.append((label, name, same[0] + arguments + extra, same[1], []))
    return runs


def summarise(results):
    """Median over the rounds of each series in each state, with each round's frame rate; where
    frame times were taken, the medians of the rounds' medians, 99th percentiles and frames
    before the swap, and the largest frame of all."""
    summary = {}
    for (series, state), runs in results.items():
        entry = summary.setdefault(series, {})[state] = {
            "fps": statistics.median(run["fps"] for run in runs),
            "rounds": [run["fps"] for run in runs],
            "startup": statistics.median(run["startup"] for run in runs),
            "memory": max(run["memory"] for run in runs),
        }
        timed = [run["frame times"] for run in runs if run.get("frame times")]
        if timed:
            entry["frame times"] = {
                "median": statistics.median(t["median"] for t in timed),
                "p99": statistics.median(t["p99"] for t in timed),
                "max": max(t["max"] for t in timed),
                "before swap": statistics.median(t["before swap"] for t in timed),
                "rounds": len(timed),
            }
            processor = [t["processor per frame"] for t in timed if "processor per frame" in t]
            if processor:
                entry["frame times"]["processor rounds"] = processor
                entry["frame times"]["processor per frame"] = statistics.median(processor)
    return summary


def measured_states(summary):
    return [name for name, _, _, _ in STATES if name in summary["demo"]]


def print_table(summary):
    states = measured_states(summary)
    labels = {name: label for name, label, _, _ in STATES}
    width = 26
    print("%-*s" % (width, "frame rate (fps)") + "".join("%19s" % labels[s] for s in states))
    rows = ["demo", "same work", "bare loop"] + [label for _, label, _, _ in COSTS]
    for series in rows:
        cells = []
        for state in states:
            entry = summary.get(series, {}).get(state)
            cells.append("%19.1f" % entry["fps"] if entry else "%19s" % "")
        print("%-*s" % (width, series) + "".join(cells))
        if series == "same work":
            print("%-*s" % (width, "demo / same work") + "".join(
                "%19.2f" % ratio(summary, "demo", "same work", s) for s in states))
        if series == "bare loop" and "start" in summary.get("bare loop", {}):
            print("%-*s" % (width, "demo / bare loop") +
                  "%19.2f" % ratio(summary, "demo", "bare loop", "start"))


def print_frame_times(summary):
    """Per program and state: the frame time's median, 99th percentile and maximum, and the
    median of what comes before the swap."""
    labels = {name: label for name, label, _, _ in STATES}
    print("%-26s %-19s %9s %9s %9s %9s %12s %15s" % (
        "frame time (ms)", "state", "median", "p99", "max", "p99/med", "before swap",
        "processor time"))
    for series, by_state in summary.items():
        for state in measured_states(summary):
            times = by_state.get(state, {}).get("frame times")
            if times:
                print("%-26s %-19s %9.3f %9.3f %9.3f %9.2f %12.3f %15s" % (
                    series, labels[state], times["median"], times["p99"], times["max"],
                    times["p99"] / times["median"], times["before swap"],
                    "%.3f" % times["processor per frame"] if "processor per frame" in times
                    else ""))
    states = [s for s in measured_states(summary)
              if "processor rounds" in summary["demo"][s].get("frame times", {})
              and "processor rounds" in summary.get("same work", {}).get(s, {}).get(
                  "frame times", {})]
    if states:
        print("%-26s" % "processor time per frame, demo / same work" + "".join(
            " %s %.3f" % (labels[s], processor_ratio(summary, s)) for s in states))


def processor_ratio(summary, state):
    """The median over the rounds of each round's ratio of the demo's processor time per frame to
    the same work's."""
    pairs = zip(summary["demo"][state]["frame times"]["processor rounds"],
                summary["same work"][state]["frame times"]["processor rounds"])
    return statistics.median(top / bottom for top, bottom in pairs if bottom)


def ratio(summary, top, bottom, state):
    """The median over the rounds of each round's ratio: two runs of one round ran side by side,
    so the machine's drift over the rounds cancels out."""
    pairs = zip(summary[top][state]["rounds"], summary[bottom][state]["rounds"])
    ratios = [above / below for above, below in pairs if below]
    return statistics.median(ratios) if ratios else 0.0


def goals(summary):
    checks = []
    for name, label, _, _ in STATES:
        if name not in summary["demo"]:
            continue
        value = ratio(summary, "demo", "same work", name)
        checks.append(("demo / same work, %s = %.3f (goal >= 0.98)" % (label, value),
                       value >= 0.98))
    for series in ("demo", "same work"):
        for name, label, _, _ in STATES:
            times = summary.get(series, {}).get(name, {}).get("frame times")
            if times:
                spread = times["p99"] / times["median"]
                checks.append(("frame time p99 / median, %s, %s = %.2f (goal <= 1.30)" % (
                    series, label, spread), spread <= 1.3))
    if "start" not in summary.get("bare loop", {}):
        return checks  # the bare loop runs in the start state only
    value = ratio(summary, "demo", "bare loop", "start")
    checks.append(("demo / bare loop, start state = %.3f (goal >= 0.40)" % value, value >= 0.40))
    demo, bare = summary["demo"]["start"], summary["bare loop"]["start"]
    startup = demo["startup"] - bare["startup"]
    checks.append(("start-up, demo - bare loop = %+.2f s (goal <= +0.50 s)" % startup,
                   startup <= 0.5))
    memory = demo["memory"] - bare["memory"]
    checks.append(("peak memory, demo - bare loop = %+.1f MiB (goal <= +64 MiB)" % memory,
                   memory <= 64))
    return checks


def print_costs(summary):
    same = summary["same work"]
    for _, label, _, states in COSTS:
        if label not in summary:
            continue
        parts = ["%s x%.2f" % (state, ratio(summary, label, "same work", state))
                 for state in states if state in same]
        print("  %s, frame rate against the same work: %s" % (label, ", ".join(parts)))


def write_chart(summary, path):
    """A bar chart of the frame rates on a logarithmic axis, as SVG: in every state the demo beside
    the same-work reference, and where measured the same work without what costs the most; then
    the bare loop."""
    bars = []
    for name, label, _, _ in STATES:
        if name not in summary["demo"]:
            continue
        group = [("demo", summary["demo"][name]["fps"]),
                 ("same work", summary["same work"][name]["fps"])]
        group += [(cost, summary[cost][name]["fps"]) for _, cost, _, _ in COSTS
                  if name in summary.get(cost, {})]
        bars.append((label, group))
    if "start" in summary.get("bare loop", {}):
        bars.append(("bare loop", [("bare loop", summary["bare loop"]["start"]["fps"])]))
    colours = {"demo": "#e0a020", "same work": "#4a78c8", "bare loop": "#888888",
               COSTS[0][1]: "#9ab4e2", COSTS[1][1]: "#c9d8f0", COSTS[2][1]: "#2a4a88"}
    legend = [series for series in colours if any(series == s for _, g in bars for s, _ in g)]
    top = max(fps for _, group in bars for _, fps in group)
    decades = max(1, math.ceil(math.log10(max(top, 10))))
    left, plot_width, bar_height, gap, legend_height = 150, 460, 14, 10, 18
    height = 10 + legend_height * ((len(legend) + 2) // 3) + sum(
        len(group) * bar_height + gap for _, group in bars) + 30
    first_bar = 15 + legend_height * ((len(legend) + 2) // 3)

    def x_of(fps):
        return left + plot_width * math.log10(max(fps, 1.0)) / decades

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
           'font-family="sans-serif" font-size="12">' % (left + plot_width + 60, height),
           '<rect width="100%" height="100%" fill="white"/>']
    for index, series in enumerate(legend):
        x = left + (index % 3) * 160
        y = 6 + (index // 3) * legend_height
        out.append('<rect x="%d" y="%d" width="10" height="10" fill="%s"/>' % (
            x, y, colours[series]))
        out.append('<text x="%d" y="%d">%s</text>' % (x + 14, y + 9, series))
    for power in range(decades + 1):
        x = x_of(10 ** power)
        out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#ddd"/>' % (
            x, first_bar - 5, x, height - 25))
        out.append('<text x="%.1f" y="%d" text-anchor="middle" fill="#555">%d fps</text>' % (
            x, height - 10, 10 ** power))
    y = first_bar
    for label, group in bars:
        out.append('<text x="%d" y="%d" text-anchor="end">%s</text>' % (
            left - 8, y + len(group) * bar_height / 2 + 4, label))
        for series, fps in group:
            out.append('<rect x="%d" y="%d" width="%.1f" height="%d" fill="%s"/>' % (
                left, y, x_of(fps) - left, bar_height - 2, colours[series]))
            out.append('<text x="%.1f" y="%d" fill="#333">%.0f</text>' % (
                x_of(fps) + 4, y + bar_height - 4, fps))
            y += bar_height
        y += gap
    out.append("</svg>")
    with open(path, "w") as handle:
        handle.write("\n".join(out) + "\n")


def report(summary, rounds, screen=None):
    print("medians of %d rounds; each ratio the median of the rounds' own ratios" % rounds)
    if screen:
        print("screen %d x %d, window %d x %d" % (screen[0], screen[1], screen[0] // 2,
                                                 screen[1] // 2))
    print_table(summary)
    if any("frame times" in entry for by_state in summary.values()
           for entry in by_state.values()):
        print()
        print_frame_times(summary)
    print()
    for text, met in goals(summary):
        print("%s  %s" % ("met   " if met else "MISSED", text))
    print_costs(summary)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--demo")
    parser.add_argument("--same-work")
    parser.add_argument("--bare-loop")
    parser.add_argument("--data", help="the programs' working directory")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=5.0)
    parser.add_argument("--states", nargs="+", choices=[name for name, _, _, _ in STATES],
                        help="measure only these states (the bare loop, and the goals against it, "
                        "need the start state)")
    parser.add_argument("--no-costs", action="store_true",
                        help="leave out the same-work runs without anisotropy or multisampling, "
                        "or at 16x")
    parser.add_argument("--screen", type=parse_screen,
                        default=parse_screen(os.environ.get("VANTOREL_SCREEN", DEFAULT_SCREEN)),
                        help="the virtual display's size as WIDTHxHEIGHT (default: the "
                        "session's, VANTOREL_SCREEN, or %s)" % DEFAULT_SCREEN)
    parser.add_argument("--environment", type=parse_environment, action="append", default=[],
                        metavar="NAME=VALUE",
                        help="set in the measured programs' environment (another driver's "
                        "libraries, say); may be given more than once")
    parser.add_argument("--frame-times", metavar="PROBE",
                        help="also take every frame's time, with this build of "
                        "bench/swap_probe.c preloaded")
    parser.add_argument("--paired", type=int, metavar="PAIRS",
                        help="instead of the rounds, each state with both programs alive, taking "
                        "turns of a second PAIRS times each (needs --frame-times)")
    parser.add_argument("--control", action="store_true",
                        help="with --paired, a second same-work reference in the demo's place")
    parser.add_argument("--json", help="also write the per-run results and the medians here")
    parser.add_argument("--chart", help="also write a chart of the medians here (SVG)")
    parser.add_argument("--replot", metavar="JSON",
                        help="run nothing: print the report and write the chart of an earlier "
                        "--json file")
    args = parser.parse_args()

    if args.replot:
        with open(args.replot) as handle:
            saved = json.load(handle)
        report(saved["summary"], saved["rounds"], saved.get("screen"))
        if args.chart:
            write_chart(saved["summary"], args.chart)
        return 0
    missing = [name for name in ("demo", "same_work", "bare_loop", "data") if not getattr(args, name)]
    if missing:
        parser.error("needs --" + ", --".join(name.replace("_", "-") for name in missing))

    processors = measured_processors()
    print("measured programs run on processors %s; the main threads pin to %d" % (
        ",".join(str(p) for p in sorted(processors)), min(processors)), flush=True)
    if args.screen != parse_screen(os.environ.get("VANTOREL_SCREEN", DEFAULT_SCREEN)):
        parser.error("the display is %s, not %dx%d: run through bench/run-benchmark --screen" % (
            os.environ.get("VANTOREL_SCREEN", DEFAULT_SCREEN), *args.screen))
    if args.control and args.paired is None:
        parser.error("--control needs --paired")
    if args.paired is not None:
        if args.paired < 1 or not args.frame_times:
            parser.error("--paired needs a count of at least 1 and --frame-times")
        return paired_main(args, processors)
    centre = centre_of(args.screen)
    probe = None
    if args.frame_times:
        probe = (os.path.abspath(args.frame_times),
                 os.path.join(tempfile.mkdtemp(prefix="vantorel-swaps-"), "swaps"))
    results = {}
    for round_number in range(1, args.rounds + 1):
        # Every other round runs in the opposite order, so neither program always goes first.
        runs = plan(args) if round_number % 2 else list(reversed(plan(args)))
        for series, state, command, title, inputs in runs:
            run = run_once(command, title, args.data, args.seconds, processors, centre, inputs,
                           args.environment, probe)
            results.setdefault((series, state), []).append(run)
            load = os.getloadavg()
            print("round %d  %-26s %-11s %7.1f fps  start-up %.2f s  peak %6.1f MiB  exit %s  "
                  "load %.1f %.1f %.1f" % (round_number, series, state, run["fps"], run["startup"],
                                           run["memory"], run["exit"], *load), flush=True)

    if probe:
        shutil.rmtree(os.path.dirname(probe[1]), ignore_errors=True)
    summary = summarise(results)
    print()
    report(summary, args.rounds, args.screen)
    if args.json:
        with open(args.json, "w") as handle:
            json.dump({"rounds": args.rounds, "screen": args.screen,
                       "environment": dict(args.environment), "summary": summary,
                       "runs": {"%s/%s" % key: runs for key, runs in results.items()}},
                      handle, indent=1)
    if args.chart:
        write_chart(summary, args.chart)
    return 0


if __name__ == "__main__":
    sys.exit(main())
