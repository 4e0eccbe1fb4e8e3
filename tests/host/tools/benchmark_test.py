"""The benchmark's logic that needs no program run: the screen it measures at and where its input
lands on it, the settings it hands the programs, the frame-time figures, and the swap probe itself,
built here and preloaded into a small program that swaps through a stand-in libGL."""

import argparse
import importlib.util
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")
BENCHMARK = os.path.join(ROOT, "bench", "benchmark.py")
PROBE_SOURCE = os.path.join(ROOT, "bench", "swap_probe.c")


def load():
    spec = importlib.util.spec_from_file_location("benchmark", BENCHMARK)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


class BenchmarkCase(unittest.TestCase):
    def setUp(self):
        self.benchmark = load()
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def run_benchmark(self, *arguments, screen=None):
        environment = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        environment.pop("VANTOREL_SCREEN", None)
        if screen:
            environment["VANTOREL_SCREEN"] = screen
        # No round: a benchmark that failed to refuse would start no program.
        return subprocess.run([sys.executable, BENCHMARK, "--demo", "d", "--same-work", "s",
                               "--bare-loop", "b", "--data", self.folder, "--rounds", "0",
                               *arguments],
                              env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, timeout=60)


class Screen(BenchmarkCase):
    def test_a_screen_is_width_x_height_in_pixels(self):
        for text, size in (("1366x768", (1366, 768)), ("2560x1440", (2560, 1440)),
                           ("3840x2160", (3840, 2160))):
            with self.subTest(text):
                self.assertEqual(self.benchmark.parse_screen(text), size)
        for text in ("1366", "1366x", "x768", "0x768", "1366x0", "1366X768", "1366x768x24",
                     " 1366x768", "-1366x768", "wide"):
            with self.subTest(text):
                with self.assertRaises(argparse.ArgumentTypeError):
                    self.benchmark.parse_screen(text)

    def test_every_states_input_lands_inside_the_window_at_every_screen(self):
        # The window is centred at half the screen's size; its frame is a few pixels at most, so
        # a margin of 40 pixels keeps every point inside its client area.
        for width, height in ((1366, 768), (1024, 768), (2560, 1440), (3840, 2160)):
            left, top = width // 4 + 40, height // 4 + 40
            right, bottom = 3 * width // 4 - 40, 3 * height // 4 - 40
            points = []
            for name, _, inputs, _ in self.benchmark.states(self.benchmark.centre_of(
                    (width, height))):
                points += [(name, int(step[1]), int(step[2])) for step in inputs
                           if step[0] == "mousemove"]
            with self.subTest(screen=(width, height)):
                self.assertTrue(points)
                outside = [p for p in points
                           if not (left <= p[1] <= right and top <= p[2] <= bottom)]
                self.assertEqual(outside, [])

    def test_the_drags_turn_the_cube_by_the_states_angles(self):
        # A right drag turns the cube by 0.3 degrees a pixel, across for the heading and down for
        # the tilt; the same-work reference is told the same angles.
        states = {name: (inputs, arguments)
                  for name, _, inputs, arguments in self.benchmark.states((1000, 500))}
        for name, heading, pitch in (("turned", 30, 0), ("tilted", 21, 15)):
            with self.subTest(name):
                inputs, arguments = states[name]
                moves = [(int(s[1]), int(s[2])) for s in inputs if s[0] == "mousemove"]
                self.assertEqual(moves, [(1000, 500), (1000 + 100 * heading // 30,
                                                       500 + round(pitch / 0.3))])
                self.assertEqual([s[0] for s in inputs],
                                 ["mousemove", "mousedown", "mousemove", "mouseup"])
                self.assertEqual(arguments, ["--heading", str(heading), "--pitch", str(pitch)])

    def test_a_screen_other_than_the_sessions_display_is_refused_before_any_run(self):
        cases = [
            # (--screen, the session's display)
            ("2560x1440", None),
            ("2560x1440", "1366x768"),
            ("1366x768", "3840x2160"),
        ]
        for screen, display in cases:
            with self.subTest(screen=screen, display=display):
                result = self.run_benchmark("--screen", screen, screen=display)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("--screen", result.stderr)
                self.assertNotIn("round 1", result.stdout)

    def test_a_screen_not_given_as_width_x_height_is_refused(self):
        result = self.run_benchmark("--screen", "2560", screen="2560x1440")
        self.assertEqual(result.returncode, 2)
        self.assertIn("'2560'", result.stderr)


class Settings(BenchmarkCase):
    def test_a_setting_is_name_equals_value(self):
        for text, setting in (("LIBGL_DRIVERS_PATH=/a/dri", ("LIBGL_DRIVERS_PATH", "/a/dri")),
                              ("LD_LIBRARY_PATH=/a:/b", ("LD_LIBRARY_PATH", "/a:/b")),
                              ("EMPTY=", ("EMPTY", "")), ("A=b=c", ("A", "b=c"))):
            with self.subTest(text):
                self.assertEqual(self.benchmark.parse_environment(text), setting)
        for text in ("NAME", "=value", "1NAME=value", "NA ME=value"):
            with self.subTest(text):
                with self.assertRaises(argparse.ArgumentTypeError):
                    self.benchmark.parse_environment(text)


class FrameTimes(BenchmarkCase):
    def test_the_99th_percentile_is_the_nearest_rank(self):
        cases = [
            (list(range(1, 101)), 99),
            (list(range(1, 1001)), 990),
            (list(range(1, 11)), 10),
            ([7], 7),
        ]
        for ordered, expected in cases:
            with self.subTest(count=len(ordered)):
                self.assertEqual(self.benchmark.percentile(ordered, 0.99), expected)

    def test_frames_run_from_one_swaps_return_to_the_next_and_only_inside_the_span(self):
        # A swap every 2 ms, each entered 0.5 ms after the last one returned, with one frame of
        # 10 ms among 200; and frames outside the span that must not count.
        swaps, returned = [], 1.0
        for frame in range(300):
            length = 0.010 if frame == 150 else 0.002
            swaps.append((returned + 0.0005, returned + length))
            returned += length
        start, end = swaps[49][1], swaps[249][1]
        times = self.benchmark.frame_times(swaps, start, end)
        self.assertEqual(times["frames"], 200)
        self.assertAlmostEqual(times["median"], 2.0, places=6)
        self.assertAlmostEqual(times["p99"], 2.0, places=6)
        self.assertAlmostEqual(times["max"], 10.0, places=6)
        self.assertAlmostEqual(times["before swap"], 0.5, places=6)

        # Three frames of 10 ms in 200 are more than 1 %: the 99th percentile is one of them.
        swaps, returned = [(0.9995, 1.0)], 1.0
        for length in [0.010] * 3 + [0.002] * 197:
            swaps.append((returned + 0.0005, returned + length))
            returned += length
        times = self.benchmark.frame_times(swaps, 0.0, 100.0)
        self.assertEqual(times["frames"], 200)
        self.assertAlmostEqual(times["median"], 2.0, places=6)
        self.assertAlmostEqual(times["p99"], 10.0, places=6)

    def test_no_frame_inside_the_span_gives_no_figures(self):
        self.assertIsNone(self.benchmark.frame_times([(1.0, 1.1), (1.2, 1.3)], 5.0, 6.0))
        self.assertIsNone(self.benchmark.frame_times([], 0.0, 1.0))

    def test_a_record_is_read_as_the_probe_writes_it(self):
        # The count, then each swap's entry and return in nanoseconds, then the unused rest of the
        # record, which holds zeros.
        path = os.path.join(self.folder, "swaps.123")
        stamps = [1_000_000_000, 1_000_500_000, 1_002_000_000, 1_002_400_000]
        with open(path, "wb") as handle:
            handle.write(struct.pack("=5Q", 2, *stamps) + bytes(64))
        self.assertEqual(self.benchmark.read_swaps(path), [(1.0, 1.0005), (1.002, 1.0024)])

    def test_the_drawing_process_is_the_one_whose_record_has_the_most_swaps(self):
        record = os.path.join(self.folder, "swaps")
        self.assertIsNone(self.benchmark.drawing_process(record))
        for pid, count in ((301, 0), (4242, 120), (77, 3)):
            with open("%s.%d" % (record, pid), "wb") as handle:
                handle.write(struct.pack("=Q", count) + bytes(32))
        self.assertEqual(self.benchmark.drawing_process(record), 4242)

    def test_processor_time_counts_what_the_process_has_run(self):
        before = self.benchmark.processor_seconds(os.getpid())
        deadline = time.process_time() + 0.3
        while time.process_time() < deadline:
            pass
        after = self.benchmark.processor_seconds(os.getpid())
        self.assertGreaterEqual(after - before, 0.2)
        self.assertLess(after - before, 5.0)
        self.assertIsNone(self.benchmark.processor_seconds(None))
        gone = subprocess.Popen(["true"])
        gone.wait()
        self.assertIsNone(self.benchmark.processor_seconds(gone.pid))


# A stand-in libGL: glXSwapBuffers takes about a millisecond and counts its calls, and
# glXGetProcAddressARB answers for it as libGL's does.
FAKE_GL = r"""
#include <string.h>
#include <time.h>
int swaps;
void glXSwapBuffers(void* display, unsigned long drawable) {
    (void)display; (void)drawable;
    struct timespec pause = {0, 1000000};
    nanosleep(&pause, 0);
    ++swaps;
}
void* glXGetProcAddressARB(const unsigned char* name) {
    return strcmp((const char*)name, "glXSwapBuffers") == 0 ? (void*)glXSwapBuffers : 0;
}
"""

# Looks the swap up as Wine's X11 driver does, through glXGetProcAddressARB taken with dlsym on
# libGL's handle (or with dlsym itself, given "direct"), swaps COUNT times, and prints how many
# swaps libGL saw.
SWAPPER = r"""
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
typedef void (*Swap)(void*, unsigned long);
typedef void* (*ProcAddress)(const unsigned char*);
int main(int argc, char** argv) {
    if (argc != 4) return 2;
    void* gl = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!gl) return 1;
    Swap swap;
    if (strcmp(argv[2], "direct") == 0) {
        swap = (Swap)dlsym(gl, "glXSwapBuffers");
    } else {
        ProcAddress lookup = (ProcAddress)dlsym(gl, "glXGetProcAddressARB");
        swap = (Swap)lookup((const unsigned char*)"glXSwapBuffers");
    }
    const int count = atoi(argv[3]);
    for (int i = 0; i < count; ++i) swap(0, 0);
    printf("%d\n", *(int*)dlsym(gl, "swaps"));
    return 0;
}
"""


class SwapProbe(BenchmarkCase):
    def setUp(self):
        super().setUp()
        self.probe = self.compile("swap-probe.so", PROBE_SOURCE, "-shared", "-fPIC")
        self.gl = self.compile("libGL-stand-in.so", self.source("gl.c", FAKE_GL), "-shared",
                               "-fPIC")
        self.swapper = self.compile("swapper", self.source("swapper.c", SWAPPER))
        self.record = os.path.join(self.folder, "records", "swaps")
        os.mkdir(os.path.dirname(self.record))

    def source(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w") as handle:
            handle.write(textwrap.dedent(text))
        return path

    def compile(self, name, source, *options):
        output = os.path.join(self.folder, name)
        subprocess.run(["cc", "-O2", "-Wall", "-Wextra", "-Werror", *options, "-o", output, source,
                        "-ldl"], check=True, timeout=120)
        return output

    def swap(self, lookup, count, record=True):
        environment = dict(os.environ, LD_PRELOAD=self.probe)
        environment.pop("VANTOREL_SWAP_PROBE", None)
        if record:
            environment["VANTOREL_SWAP_PROBE"] = self.record
        result = subprocess.run([self.swapper, self.gl, lookup, str(count)], env=environment,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                timeout=60, check=True)
        return int(result.stdout)

    def records(self):
        folder = os.path.dirname(self.record)
        return [os.path.join(folder, name) for name in sorted(os.listdir(folder))]

    def test_every_swap_is_stamped_on_entry_and_return_whichever_way_it_was_looked_up(self):
        for lookup in ("through glXGetProcAddressARB", "direct"):
            with self.subTest(lookup):
                for path in self.records():
                    os.remove(path)
                self.assertEqual(self.swap(lookup.split()[0], 50), 50)
                records = self.records()
                self.assertEqual(len(records), 1)
                self.assertRegex(os.path.basename(records[0]), r"^swaps\.[0-9]+$")
                swaps = self.benchmark.read_swaps(records[0])
                self.assertEqual(len(swaps), 50)
                for (entered, returned), (next_entered, _) in zip(swaps, swaps[1:] + [(1e18, 0)]):
                    # The stand-in's swap sleeps for a millisecond between the two stamps.
                    self.assertGreaterEqual(returned - entered, 0.001)
                    self.assertLessEqual(returned, next_entered)

    def test_without_a_record_to_keep_the_swaps_go_on_unstamped(self):
        self.assertEqual(self.swap("through", 5, record=False), 5)
        self.assertEqual(self.records(), [])


class PairedTurns(BenchmarkCase):
    def test_the_pairs_take_turns_at_going_first(self):
        self.assertEqual(self.benchmark.slice_order(3), [
            "same work", "demo",
            "demo", "same work",
            "same work", "demo",
        ])
        self.assertEqual(self.benchmark.slice_order(1), ["same work", "demo"])

    def test_a_slice_counts_the_swaps_that_returned_inside_it(self):
        # A swap returning every millisecond from 10 s to 12 s.
        swaps = [(10.0 + n / 1000 - 0.0002, 10.0 + n / 1000) for n in range(2001)]
        self.assertAlmostEqual(self.benchmark.rate_in(swaps, (10.5, 11.5)), 1000.0, delta=1.0)
        # A swap returning at the start counts, one returning at the end does not: from the
        # first return to the fourth, three swaps.
        start, end = swaps[0][1], swaps[3][1]
        self.assertAlmostEqual(self.benchmark.rate_in(swaps, (start, end)), 3 / (end - start))
        self.assertEqual(self.benchmark.rate_in(swaps, (20.0, 21.0)), 0.0)

    def test_each_pair_gives_one_ratio_and_the_interval_is_the_means(self):
        figures = self.benchmark.paired_figures([500.0, 600.0, 480.0], [500.0, 500.0, 600.0])
        self.assertEqual(figures["ratios"], [1.0, 1.2, 0.8])
        self.assertAlmostEqual(figures["median"], 1.0)
        self.assertAlmostEqual(figures["mean"], 1.0)
        # The ratios' standard deviation is 0.2: the mean's 95 % interval is 1.96 * 0.2 / sqrt(3)
        # either side.
        low, high = figures["interval"]
        self.assertAlmostEqual(low, 1.0 - 0.22632, places=4)
        self.assertAlmostEqual(high, 1.0 + 0.22632, places=4)
        self.assertEqual((figures["demo fps"], figures["same work fps"]), (500.0, 500.0))

    def test_a_slice_with_no_frame_of_the_same_work_gives_no_ratio(self):
        figures = self.benchmark.paired_figures([500.0, 400.0], [0.0, 500.0])
        self.assertEqual(figures["ratios"], [0.8])
        self.assertNotIn("interval", figures)

    def test_the_paired_mode_is_refused_without_the_probe_or_a_count(self):
        for arguments, needed in ((["--paired", "20"], "--frame-times"),
                                  (["--paired", "0", "--frame-times", "p.so"], "--paired"),
                                  (["--control"], "--paired")):
            with self.subTest(arguments):
                result = self.run_benchmark(*arguments)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(needed, result.stderr)
                self.assertNotIn("paired  ", result.stdout)


if __name__ == "__main__":
    unittest.main()
