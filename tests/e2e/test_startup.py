"""Start-up of the real program: its window, the first frames, and a clean exit."""

import os
import unittest

from demo_driver import CLEAR_COLOUR, MAIN_CLASS, SCREEN, Screenshot, is_overlay_text, near, probe, rect
from demo_harness import DemoTestCase


def allowed_processors(pid, tid):
    """The processors a Linux thread may run on, from its Cpus_allowed_list ("0-2,5")."""
    with open("/proc/%d/task/%d/status" % (pid, tid)) as status:
        for line in status:
            if line.startswith("Cpus_allowed_list:"):
                allowed = set()
                for part in line.split(":", 1)[1].strip().split(","):
                    first, _, last = part.partition("-")
                    allowed.update(range(int(first), int(last or first) + 1))
                return allowed
    raise AssertionError("no Cpus_allowed_list for thread %d" % tid)


def thread_name(pid, tid):
    with open("/proc/%d/task/%d/comm" % (pid, tid)) as comm:
        return comm.read().strip()


class StartUp(DemoTestCase):

    def test_window_is_centred_half_screen_and_not_resizable(self):
        run = self.launch_and_show()
        window = run.window
        self.assertEqual(window["title"], "Vantorel Demo")
        left, top, right, bottom = run.client()
        self.assertEqual((right - left, bottom - top), (SCREEN[0] // 2, SCREEN[1] // 2))
        self.assertEqual((left, top), (341, 192))
        style = int(window["style"], 16)
        WS_THICKFRAME, WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_CAPTION = 0x40000, 0x10000, 0x20000, 0xC00000
        self.assertEqual(style & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0)
        self.assertEqual(style & (WS_CAPTION | WS_MINIMIZEBOX), WS_CAPTION | WS_MINIMIZEBOX)
        self.assertEqual(window["iconic"], "0")

    def test_first_frames_show_the_lit_cube_and_the_status_text(self):
        run = self.launch_and_show()
        shot = Screenshot()
        left, top, right, bottom = run.client()
        # The clear colour at the corners the text does not cover.
        for x, y in ((right - 3, top + 2), (left + 2, bottom - 3), (right - 3, bottom - 3)):
            self.assertTrue(near(shot.pixel(x, y), CLEAR_COLOUR), (x, y, shot.pixel(x, y)))
        # The cube's front face in the middle, lit and textured: neither background nor black.
        centre = shot.pixel((left + right) // 2, (top + bottom) // 2)
        self.assertFalse(near(centre, CLEAR_COLOUR, 20), centre)
        self.assertGreater(sum(centre), 120, centre)
        # Yellow status text from the top-left corner, and none of it far to the right.
        text = [shot.pixel(x, y) for y in range(top + 1, top + 20) for x in range(left + 1, left + 80)]
        self.assertGreater(sum(1 for p in text if is_overlay_text(p)), 20)
        far = [shot.pixel(x, y) for y in range(top, top + 130) for x in range(left + 400, right)]
        self.assertFalse(any(is_overlay_text(p) for p in far))
        self.assertCleanLog(run)

    def test_only_the_main_thread_is_pinned_to_the_lowest_processor_of_the_process(self):
        # Under Wine a Windows thread is a Linux thread and the process mask is the one it was
        # started with. Leaving the lowest processor out shows that the pin takes the lowest of
        # the process's own mask, not processor 0.
        available = sorted(os.sched_getaffinity(0))
        if len(available) < 2:
            self.skipTest("one processor: every thread is on it anyway")
        mask = set(available[1:] if len(available) > 2 else available)
        own = os.sched_getaffinity(0)
        os.sched_setaffinity(0, mask)
        try:
            # llvmpipe's own choice of workers, whatever count the test session asks for.
            run = self.launch(environment={"LP_NUM_THREADS": None})
        finally:
            os.sched_setaffinity(0, own)
        self.assertIsNotNone(run.wait_for_window(), "no main window; output:\n" + run.log())
        pid = run.process.pid  # Wine keeps the pid; its first thread is the program's main thread
        threads = [int(tid) for tid in os.listdir("/proc/%d/task" % pid)]
        self.assertEqual(allowed_processors(pid, pid), {min(mask)})
        # Every other thread keeps the whole mask, among them llvmpipe's workers: the renderer
        # starts one per processor its creating thread may use, and none at all for one.
        others = [tid for tid in threads if tid != pid]
        for tid in others:
            self.assertLessEqual(mask, allowed_processors(pid, tid), "thread %d" % tid)
        workers = [tid for tid in others if thread_name(pid, tid).startswith("llvmpipe")]
        self.assertEqual(len(workers), len(mask))

    def test_close_box_ends_the_process_with_zero(self):
        run = self.launch_and_show()
        self.assertEqual(probe("close", MAIN_CLASS)[0], 0)
        self.assertEqual(run.wait_exit(30), 0)
        self.assertCleanLog(run)

    def test_escape_ends_the_process_with_zero(self):
        run = self.launch_and_show()
        run.key("Escape")
        self.assertEqual(run.wait_exit(30), 0)
        self.assertCleanLog(run)


if __name__ == "__main__":
    unittest.main()
