"""The real program in full screen, brought by input toward a view in which Mesa 22.3's llvmpipe
spun for ever in its texture-fetch loop at anisotropic filtering above 1x, then put into that view
exactly: it keeps drawing there, and ESC or the close command ends it with exit code 0. The same on Mesa's other
software driver and with anisotropic filtering hidden, where nothing of the driver workaround
applies.

Input alone cannot reach the exact view (Wine merges mouse moves, and the frozen view depends on
the last bit of the matrix), so after the drags gdb writes the reported camera into demoState
(the build tree's exe keeps its symbols); the drags themselves cross many such views on the way.
"""

import functools
import os
import re
import subprocess
import unittest

from demo_driver import DEMO_EXE, MAIN_CLASS, SCREEN, probe, rect
from demo_harness import DemoTestCase, driver_facts
from profiles import PROFILES, froze_above_1x

# The view: camera and cube angles as the drags had left them when the demo froze.
EYE = (-2.5550108, 0.835005522, 8.12000179)
PITCH = -30.0000019
HEADING = 2673.59912

# Each drag and frame of the way, and every wait in DemoRun, ends long before this; gdb takes a
# second or two.
GDB_SECONDS = 120


def gdb(pid, *commands):
    """Runs gdb commands against the demo's Wine process with the exe's symbols; returns the
    output."""
    arguments = ["gdb", "-p", str(pid), "-batch", "-nx",
                 "-ex", "add-symbol-file %s" % DEMO_EXE]
    for command in commands:
        arguments += ["-ex", command]
    result = subprocess.run(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=GDB_SECONDS, check=False)
    return result.stdout.decode("latin-1")


@functools.lru_cache(maxsize=None)
def image_base():
    """The image base the exe's header asks for, which its symbols assume."""
    base = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", DEMO_EXE], stdout=subprocess.PIPE,
                          check=True, timeout=60).stdout.decode("latin-1")
    return int(re.search(r"ImageBase\s+([0-9a-fA-F]+)", base).group(1), 16)


def image_is_at_its_base(pid):
    """Whether Wine mapped the exe at the image base that its symbols assume, so that gdb's
    addresses are the program's."""
    wanted = image_base()
    with open("/proc/%d/maps" % pid) as handle:
        starts = [int(line.split("-", 1)[0], 16) for line in handle
                  if line.rstrip().endswith(os.path.basename(DEMO_EXE))]
    return bool(starts) and min(starts) == wanted


def state_field(text, name):
    match = re.search(r"\b%s = ([-0-9.e]+)" % name, text)
    return float(match.group(1)) if match else None


class GrazingViewSteps:
    """The steps that take a demo run into the grazing view in full screen and end it there, for
    a DemoTestCase: this module's tests and the driver profile rows that visit the view."""

    def start_full_screen(self, environment=None):
        run = self.launch_and_show(environment=environment)
        run.key("alt+Return")
        full = run.window_when(lambda w: rect(w["client"]) == (0, 0) + SCREEN)
        self.assertIsNotNone(full, "ALT+ENTER did not give the full screen")
        self.assertIsNotNone(run.screenshot_when(run.frame_shown), "no frame in full screen")
        self.assertTrue(image_is_at_its_base(run.process.pid),
                        "the exe is not at its image base; gdb's addresses would be wrong")
        return run

    def drawing(self, run, what, shot=None):
        """Fails unless frames drawn after all input so far reach the screen: `shot`, what a drag
        gave back, or a new sync."""
        self.assertTrue(run.running(), "the demo ended %s; output:\n%s" % (what, run.log()))
        self.synced(shot if shot is not None else run.sync(), what)

    def put_into_the_view(self, run):
        text = gdb(run.process.pid,
                   "set var demoState.eye.x = %r" % EYE[0],
                   "set var demoState.eye.y = %r" % EYE[1],
                   "set var demoState.eye.z = %r" % EYE[2],
                   "set var demoState.target.x = %r" % EYE[0],
                   "set var demoState.target.y = %r" % EYE[1],
                   "set var demoState.target.z = 0",
                   "set var demoState.modelPitch = %r" % PITCH,
                   "set var demoState.modelHeading = %r" % HEADING,
                   "print demoState")
        self.assertEqual(state_field(text, "modelHeading"), HEADING,
                         "gdb did not set the heading:\n" + text)
        return text

    def read_state(self, run):
        return gdb(run.process.pid, "print demoState")

    def end_with_escape(self, run):
        run.key("Escape")
        self.assertEqual(run.wait_exit(), 0, "ESC did not end the program with 0; output:\n" +
                         run.log())
        self.assertCleanLog(run)

    def end_with_the_close_command(self, run):
        """What the close box sends (SC_CLOSE), which a full-screen window has no box for."""
        code, values = probe("close", MAIN_CLASS)
        self.assertEqual(code, 0, values)
        self.assertEqual(run.wait_exit(), 0, "the close command did not end the program with 0; "
                         "output:\n" + run.log())
        self.assertCleanLog(run)


class GrazingViewInFullScreen(GrazingViewSteps, DemoTestCase):

    def test_the_view_reached_by_drags_keeps_drawing_and_escape_ends_the_program(self):
        froze_here = froze_above_1x(driver_facts({}))
        run = self.start_full_screen()
        left, top, right, bottom = run.client()
        centre = ((left + right) // 2, (top + bottom) // 2)
        # Track to the left and down, dolly out, tilt the top face away: each drag's pixels give
        # the reported camera and pitch (0.005 and 0.02 units and 0.3 degrees a pixel). One frame
        # after the three: after the track alone the cube covers a corner that tells a frame.
        self.drawing(run, "after ALT+ENTER")
        run.drag(1, (centre[0] - 255, centre[1] - 83), (centre[0] + 256, centre[1] + 84), steps=16,
                 sync=False)
        run.drag(2, (centre[0], centre[1] + 103), (centre[0], centre[1] - 103), steps=16,
                 sync=False)
        run.drag(3, (centre[0], centre[1] + 50), (centre[0], centre[1] - 50), steps=25,
                 sync=False)
        self.drawing(run, "after the track, dolly and tilt drags")
        state = self.read_state(run)
        self.assertAlmostEqual(state_field(state, "z"), EYE[2], delta=0.05, msg=state)
        self.assertAlmostEqual(state_field(state, "modelPitch"), PITCH, delta=0.5, msg=state)
        # Then the heading, in 4-pixel steps of 1.2 degrees, turn after turn past the reported
        # one: a drag across the screen is 1200 pixels, a third of a turn past a whole one.
        turned = 0
        while turned * 0.3 < HEADING + 360:
            shot = run.drag(3, (80, centre[1]), (1280, centre[1]), steps=300)
            turned += 1200
            self.drawing(run, "after %d pixels of heading drags" % turned, shot)
        state = self.read_state(run)
        self.assertGreater(state_field(state, "modelHeading"), HEADING, state)

        state = self.put_into_the_view(run)
        self.drawing(run, "in the reported view")
        # Still there: the frames drawn were of that view.
        self.assertEqual(state_field(self.read_state(run), "modelHeading"), HEADING)
        if froze_here:
            # The driver workaround holds the level the status block shows.
            self.assertEqual(state_field(state, "maxAnisotropy"), 1, state)
        self.end_with_escape(run)

    def test_the_close_command_ends_the_program_in_the_view(self):
        run = self.start_full_screen()
        self.put_into_the_view(run)
        self.drawing(run, "in the reported view")
        self.end_with_the_close_command(run)

    def test_other_driver_profiles_keep_drawing_there_with_their_own_level(self):
        profiles = (
            # Mesa's older software driver: no multisampling, its own anisotropy limit, untouched.
            ("softpipe", PROFILES["softpipe"].environment, lambda level: level > 1),
            # No anisotropic filtering at all: 1x, as ever.
            ("no anisotropy", PROFILES["no-anisotropy"].environment, lambda level: level == 1),
        )
        for name, environment, level_is_right in profiles:
            with self.subTest(profile=name):
                run = self.start_full_screen(environment)
                state = self.put_into_the_view(run)
                self.assertTrue(level_is_right(state_field(state, "maxAnisotropy")), state)
                self.drawing(run, "in the reported view")
                self.end_with_escape(run)
                run.stop()


if __name__ == "__main__":
    unittest.main()
