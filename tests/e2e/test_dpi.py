"""The program on a 144-dpi display (150 % scaling): still centred at half the screen in real
pixels, and its overlay text set in the font for that density, 10 points being 20 pixels there
instead of 13 at 96 dpi.

It runs in a Wine prefix of its own, set to 144 dpi through Wine's LogPixels value and started by
its own test session (see CMakeLists.txt), so the prefix the other tests share stays at 96 dpi
however this test ends.
"""

import re
import subprocess
import sys
import unittest

from demo_driver import (CLEAR_COLOUR, MAIN_CLASS, OVERLAY_FONT_FACE, SCREEN, Screenshot,
                         is_overlay_text, near, probe, wait_for)
from demo_harness import DemoTestCase, overlay_lf_height, require_own_prefix, set_registry_value

DPI = 144
LF_HEIGHT = overlay_lf_height(DPI)
LF_HEIGHT_96 = overlay_lf_height(96)


def font_cell(lf_height):
    """The line height of the overlay's font request at lf_height, measured by the probe."""
    code, values = probe("fontcell", OVERLAY_FONT_FACE, lf_height)
    assert code == 0, values
    return int(values["cell"])


def text_line_tops(shot, client, width=150):
    """The top row of each line of yellow overlay text, in screen rows: the rows of the text's
    first `width` columns that hold yellow, grouped into runs separated by rows with none."""
    left, top, _, bottom = client
    # The first characters of each line only: further right the cube's texture has a golden rim
    # that counts as yellow.
    columns = range(left + 1, left + width)
    tops = []
    inside = False
    for y in range(top, bottom):
        yellow = any(is_overlay_text(shot.pixel(x, y)) for x in columns)
        if yellow and not inside:
            tops.append(y)
        inside = yellow
    return tops


def x_window_place(name):
    """The X window named `name` (the last one xdotool finds) and its place on the screen: (id,
    (left, top, right, bottom)), or None while there is none."""
    found = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(name)],
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, check=False, timeout=60).stdout.split()
    if not found:
        return None
    window = found[-1].decode()
    info = subprocess.run(["xwininfo", "-id", window], stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=False,
                          timeout=60).stdout.decode()
    values = dict(re.findall(r"(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info))
    if len(values) < 4:
        return None
    left, top = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
    return window, (left, top, left + int(values["Width"]), top + int(values["Height"]))


def cube_columns(shot, place, below):
    """The leftmost and rightmost columns of the X window's place `place` that hold neither the
    clear colour nor text in the rows from `below` down: the cube's, or None without it."""
    left, _, right, bottom = place
    columns = [x for x in range(left + 3, right - 3)
               if any(not near(shot.pixel(x, y), CLEAR_COLOUR, 30)
                      and not is_overlay_text(shot.pixel(x, y))
                      for y in range(below, bottom - 3, 4))]
    return (columns[0], columns[-1]) if columns else None


class HighDpi(DemoTestCase):

    @classmethod
    def setUpClass(cls):
        require_own_prefix("VANTOREL_DPI_PREFIX", "the shared prefix must stay at 96 dpi")
        set_registry_value(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD", DPI)

    def test_window_is_centred_half_screen_and_text_is_sized_for_the_display(self):
        run = self.launch()
        self.assertIsNotNone(run.wait_for_window(), "the main window did not appear (%s); "
                             "output:\n%s" % (run.probe_failure, run.log()))
        code, dpi = probe("dpi", MAIN_CLASS)
        self.assertEqual(code, 0, dpi)
        self.assertEqual(int(dpi["logpixelsy"]), DPI, "the prefix is not at %d dpi" % DPI)
        screen = tuple(int(v) for v in dpi["screen"].split(","))
        if screen != SCREEN:
            self.check_in_a_scaled_desktop(run, screen)
            return
        self.assertIsNotNone(run.screenshot_when(run.frame_shown),
                             "the main window shows no frame; output:\n" + run.log())
        # NOTE: Wine 8 treats every process as aware of the DPI (per monitor), manifest or not,
        # so here this only shows that the window is not left to be scaled; what the program
        # declares is checked in its manifest by the Windows tests.
        self.assertNotEqual(dpi["awareness"], "0")

        # Half the screen in real pixels, centred, as at 96 dpi.
        left, top, right, bottom = run.client()
        half = (SCREEN[0] // 2, SCREEN[1] // 2)
        self.assertEqual((right - left, bottom - top), half)
        self.assertEqual((left, top), ((SCREEN[0] - half[0]) // 2, (SCREEN[1] - half[1]) // 2))

        # The status text: six lines, a blank one and the help hint, one font cell apart. The
        # second line and the last both hold letters with ascenders, so their tops sit at the
        # same height in their cells.
        cell = font_cell(LF_HEIGHT)
        self.assertNotEqual(cell, font_cell(LF_HEIGHT_96))
        tops = text_line_tops(Screenshot(), run.client())
        self.assertEqual(len(tops), 7, tops)
        self.assertEqual(tops[6] - tops[1], 6 * cell, (tops, cell))
        self.assertCleanLog(run)

    def check_in_a_scaled_desktop(self, run, screen):
        """NOTE: Wine 10 reads the prefix's 144 dpi as a scale of the X display instead of the
        display's density: to a DPI-aware program it reports a screen of the X display's pixels
        times 144/96 (2049 x 1152 for 1366 x 768) and shrinks each window's place and size by
        96/144 on the X display, which does not happen on Windows, where a system-aware program
        on a display at the system's own DPI is given the display's real pixels. Wine shows the
        OpenGL picture scaled down by as much in the smaller X window (Wine 10.0 with Mesa 25).
        Here the layout is checked in the coordinates the program is given, and the text's size
        in the picture: the picture is whole in the X window (the cube, which the program
        centres, is at the window's middle), and the status lines stand one font cell of the
        program's coordinates apart once set back to them. What the screen shows beyond that is
        left unproven, and the run says so."""
        self.assertEqual(screen, (SCREEN[0] * DPI // 96, SCREEN[1] * DPI // 96),
                         "the program's screen is neither the display's nor the display's "
                         "scaled by %d/96" % DPI)
        left, top, right, bottom = run.client()
        half = (screen[0] // 2, screen[1] // 2)
        self.assertEqual((right - left, bottom - top), half)
        self.assertEqual((left, top), ((screen[0] - half[0]) // 2, (screen[1] - half[1]) // 2))
        self.check_text_in_the_scaled_picture(run)
        print("NOTE: this Wine gives a DPI-aware program a screen of %d x %d for the display's "
              "%d x %d at %d dpi and scales its picture down on the display: the picture beyond "
              "the text's size and the cube's place is not checked"
              % (screen + SCREEN + (DPI,)), file=sys.stderr)
        # The pointer goes to the window's middle in X pixels, where the keys reach it.
        subprocess.run(["xdotool", "mousemove", str((left + right) // 2 * 96 // DPI),
                        str((top + bottom) // 2 * 96 // DPI), "key", "Escape"],
                       stdin=subprocess.DEVNULL, check=True, timeout=60)
        self.assertEqual(run.wait_exit(60), 0)
        self.assertCleanLog(run)

    def check_text_in_the_scaled_picture(self, run):
        """The status text in the picture on the X display, scaled down by 96/DPI there: seven
        lines, the second and the last six of the program's font cells apart, within the rounding
        of the rows they land on (a cell's step either way is 6 pixels over six lines)."""
        cell = font_cell(LF_HEIGHT)
        self.assertNotEqual(cell, font_cell(LF_HEIGHT_96))
        seen = {}

        def text_in_the_picture():
            found = x_window_place("Vantorel Demo")
            if found is None:
                return False
            window, place = found
            try:
                shot = Screenshot(window)
            except subprocess.CalledProcessError:
                return False
            # The text's first 150 columns of the program's, as the X display shows them.
            tops = text_line_tops(shot, place, 150 * 96 // DPI)
            cube = cube_columns(shot, place, tops[-1] + cell if tops else place[1])
            seen.update(place=place, tops=tops, cube=cube)
            return len(tops) == 7 and cube is not None
        self.assertTrue(wait_for(text_in_the_picture), "the X window shows no status text "
                        "and cube: %s" % seen)
        left, _, right, _ = seen["place"]
        # Cropped instead of scaled, the cube would stand right of the middle, by a third of the
        # client area's width.
        self.assertLessEqual(abs(sum(seen["cube"]) / 2 - (left + right) / 2), 10,
                             "the cube is not at the X window's middle: the picture is not "
                             "scaled into it (%s)" % seen)
        tops = seen["tops"]
        span = (tops[6] - tops[1]) * DPI / 96
        self.assertLessEqual(abs(span - 6 * cell), 3,
                             "the status lines are not %d pixels apart in the program's "
                             "coordinates (%s)" % (cell, seen))


if __name__ == "__main__":
    unittest.main()
