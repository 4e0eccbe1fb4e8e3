"""The program on a 144-dpi display (150 % scaling): still centred at half the screen in real
pixels, and its overlay text set in the font for that density, 10 points being 20 pixels there
instead of 13 at 96 dpi.

It runs in a Wine prefix of its own, set to 144 dpi through Wine's LogPixels value and started by
its own test session (see CMakeLists.txt), so the prefix the other tests share stays at 96 dpi
however this test ends.
"""

import subprocess
import sys
import unittest

from demo_driver import MAIN_CLASS, OVERLAY_FONT_FACE, SCREEN, Screenshot, is_overlay_text, probe
from demo_harness import DemoTestCase, overlay_lf_height, require_own_prefix, set_registry_value

DPI = 144
LF_HEIGHT = overlay_lf_height(DPI)
LF_HEIGHT_96 = overlay_lf_height(96)


def font_cell(lf_height):
    """The line height of the overlay's font request at lf_height, measured by the probe."""
    code, values = probe("fontcell", OVERLAY_FONT_FACE, lf_height)
    assert code == 0, values
    return int(values["cell"])


def text_line_tops(shot, client):
    """The top row of each line of yellow overlay text, in screen rows: the rows of the text's
    first columns that hold yellow, grouped into runs separated by rows with none."""
    left, top, _, bottom = client
    # The first characters of each line only: further right the cube's texture has a golden rim
    # that counts as yellow.
    columns = range(left + 1, left + 150)
    tops = []
    inside = False
    for y in range(top, bottom):
        yellow = any(is_overlay_text(shot.pixel(x, y)) for x in columns)
        if yellow and not inside:
            tops.append(y)
        inside = yellow
    return tops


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
        on a display at the system's own DPI is given the display's real pixels. The picture of an
        OpenGL window is not scaled with it, so it shows cropped in its smaller X window, and no
        screenshot (in X pixels) can be set beside the program's coordinates. Here the layout is
        checked in the coordinates the program is given, and the text's size by its font's cell;
        what the screen shows is left unproven, and the run says so."""
        self.assertEqual(screen, (SCREEN[0] * DPI // 96, SCREEN[1] * DPI // 96),
                         "the program's screen is neither the display's nor the display's "
                         "scaled by %d/96" % DPI)
        left, top, right, bottom = run.client()
        half = (screen[0] // 2, screen[1] // 2)
        self.assertEqual((right - left, bottom - top), half)
        self.assertEqual((left, top), ((screen[0] - half[0]) // 2, (screen[1] - half[1]) // 2))
        self.assertNotEqual(font_cell(LF_HEIGHT), font_cell(LF_HEIGHT_96))
        print("NOTE: this Wine gives a DPI-aware program a screen of %d x %d for the display's "
              "%d x %d at %d dpi: the window's picture on the display is not checked"
              % (screen + SCREEN + (DPI,)), file=sys.stderr)
        # The pointer goes to the window's middle in X pixels, where the keys reach it.
        subprocess.run(["xdotool", "mousemove", str((left + right) // 2 * 96 // DPI),
                        str((top + bottom) // 2 * 96 // DPI), "key", "Escape"],
                       stdin=subprocess.DEVNULL, check=True, timeout=60)
        self.assertEqual(run.wait_exit(60), 0)
        self.assertCleanLog(run)


if __name__ == "__main__":
    unittest.main()
