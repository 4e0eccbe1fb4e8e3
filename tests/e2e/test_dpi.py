"""The program on a 144-dpi display (150 % scaling): still centred at half the screen in real
pixels, and its overlay text set in the font for that density, 10 points being 20 pixels there
instead of 13 at 96 dpi.

It runs in a Wine prefix of its own, set to 144 dpi through Wine's LogPixels value and started by
its own test session (see CMakeLists.txt), so the prefix the other tests share stays at 96 dpi
however this test ends.
"""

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
        run = self.launch_and_show()
        code, dpi = probe("dpi", MAIN_CLASS)
        self.assertEqual(code, 0, dpi)
        self.assertEqual(int(dpi["logpixelsy"]), DPI, "the prefix is not at %d dpi" % DPI)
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


if __name__ == "__main__":
    unittest.main()
