"""The screenshot comparison that make-screenshots checks its figures with, on small pictures
made here, the reading of the overlay's look from a header, how a win-probe run's outcome is
read, with a stand-in for the Wine runner, and how a screenshot is taken where the root window
cannot be read, with stand-ins for import and xwininfo."""

import json
import os
import pathlib
import tempfile
import unittest

import demo_driver
from demo_driver import CLEAR_COLOUR, is_overlay_text, read_overlay_look
from picture_diff import AMPLIFY, VISIBLE_LEVELS, Difference, Picture, cube_region

WIDTH, HEIGHT = 40, 30
CUBE = (12, 8, 30, 24)  # left, top, right, bottom: around the centre (20, 15)
TEXT = (1, 1, 8, 4)  # apart from the cube, as the status text is


def inside(box, x, y):
    left, top, right, bottom = box
    return left <= x < right and top <= y < bottom


def picture(colour_at):
    pixels = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            pixels += bytes(colour_at(x, y))
    return Picture(WIDTH, HEIGHT, pixels)


def scene(cube_colour=lambda x, y: (100, 60, 40), text_colour=(255, 255, 0)):
    def colour(x, y):
        if inside(CUBE, x, y):
            return cube_colour(x, y)
        if inside(TEXT, x, y):
            return text_colour
        return CLEAR_COLOUR
    return picture(colour)


class CubeRegion(unittest.TestCase):

    def test_is_what_the_centre_reaches_without_the_clear_colour_or_the_text(self):
        region = cube_region(scene(), scene())
        expected = {y * WIDTH + x for y in range(HEIGHT) for x in range(WIDTH)
                    if inside(CUBE, x, y)}
        self.assertEqual(region, expected)

    def test_takes_in_what_either_picture_covers(self):
        # A spot's dark rim in one picture, clear colour in the other: still the cube.
        wider = picture(lambda x, y: (10, 10, 10) if inside((10, 8, 30, 24), x, y)
                        else CLEAR_COLOUR)
        region = cube_region(scene(), wider)
        self.assertIn(8 * WIDTH + 10, region)
        self.assertIn(8 * WIDTH + 12, region)
        self.assertNotIn(8 * WIDTH + 9, region)

    def test_leaves_out_the_status_text_over_a_cube_seen_close_up(self):
        # The cube fills the picture; the text lies on it, blended at its edges, and one of its
        # lines differs between the two pictures.
        def close_up(text_colour):
            return picture(lambda x, y: text_colour if inside(TEXT, x, y) else (100, 60, 40))
        first, second = close_up((255, 255, 0)), close_up((230, 220, 60))
        corner = (0, 0, TEXT[2] + 2, TEXT[3] + 2)
        expected = {y * WIDTH + x for y in range(HEIGHT) for x in range(WIDTH)
                    if not inside(corner, x, y)}
        self.assertEqual(cube_region(first, second), expected)
        difference = Difference(first, second)
        self.assertEqual((difference.differing, difference.visible), (0, 0))
        self.assertEqual(difference.picture.pixel(TEXT[0], TEXT[1]),
                         difference.picture.pixel(0, 0))

    def test_is_empty_when_nothing_covers_the_centre(self):
        empty = picture(lambda x, y: CLEAR_COLOUR)
        self.assertEqual(cube_region(empty, empty), set())


class PairDifference(unittest.TestCase):

    def test_counts_cube_pixels_by_their_largest_channel_difference(self):
        # Column 12 differs by one level more than a reader sees, column 13 by just that many;
        # the text differs too, but it is not the cube.
        def shifted(x, y):
            blue = {12: 40 + VISIBLE_LEVELS + 1, 13: 40 + VISIBLE_LEVELS}.get(x, 40)
            return (100, 60, blue)
        rows = CUBE[3] - CUBE[1]
        difference = Difference(scene(), scene(shifted, text_colour=(250, 250, 0)))
        self.assertEqual(difference.cube_pixels, (CUBE[2] - CUBE[0]) * rows)
        self.assertEqual(difference.visible, rows)
        self.assertEqual(difference.differing, 2 * rows)
        self.assertEqual(difference.largest, VISIBLE_LEVELS + 1)
        self.assertEqual(difference.elsewhere, (TEXT[2] - TEXT[0]) * (TEXT[3] - TEXT[1]))

    def test_the_same_cube_differs_nowhere(self):
        difference = Difference(scene(), scene(text_colour=(250, 250, 0)))
        self.assertEqual((difference.differing, difference.visible, difference.largest), (0, 0, 0))
        self.assertGreater(difference.elsewhere, 0)

    def test_the_picture_amplifies_the_cube_and_dims_the_rest(self):
        second = scene(lambda x, y: (100 - 10, 60 + 20, 40 + 100))
        shown = Difference(scene(), second).picture
        self.assertEqual(shown.pixel(20, 15), (10 * AMPLIFY, 20 * AMPLIFY, 255))
        dimmed = shown.pixel(0, HEIGHT - 1)
        self.assertTrue(all(d < c for d, c in zip(dimmed, CLEAR_COLOUR)), dimmed)
        self.assertEqual(shown.pixel(2, 2), dimmed)  # the text's difference is not shown


class OverlayLook(unittest.TestCase):

    def read(self, text):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "look.h")
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)
            return read_overlay_look(path)

    def test_reads_the_face_the_size_and_the_colour(self):
        look = self.read('constexpr char FONT_FACE[] = "Liberation Mono";\n'
                         "constexpr int FONT_POINT_SIZE = 12;\n"
                         "constexpr float TEXT_RGB[3] = {0.5f, 1.0f, 0.0f};\n")
        self.assertEqual(look, ("Liberation Mono", 12, (128, 255, 0)))

    def test_a_missing_value_is_an_error(self):
        with self.assertRaises(ValueError):
            self.read('constexpr char FONT_FACE[] = "Arial";\n'
                      "constexpr float TEXT_RGB[3] = {1.0f, 1.0f, 0.0f};\n")

    def test_text_pixels_are_told_by_the_colour_read(self):
        white = (255, 255, 255)
        self.assertTrue(is_overlay_text((210, 220, 80), (255, 255, 0)))
        self.assertFalse(is_overlay_text((210, 220, 80), white))
        self.assertTrue(is_overlay_text((230, 240, 235), white))
        self.assertFalse(is_overlay_text(CLEAR_COLOUR, (255, 255, 0)))


class ProbeOutcome(unittest.TestCase):
    def run_probe(self, said, status):
        with tempfile.TemporaryDirectory() as folder:
            runner = pathlib.Path(folder) / "wine-run"
            runner.write_text("#!/bin/sh\nprintf '%%b' '%s'\nexit %d\n" % (said, status))
            runner.chmod(0o755)
            saved = demo_driver.WINE_RUN
            demo_driver.WINE_RUN = str(runner)
            try:
                return demo_driver.probe("driver")
            finally:
                demo_driver.WINE_RUN = saved

    def test_each_ending(self):
        cases = [
            # (what the probe wrote, the runner's status, the outcome's code)
            ("renderer=llvmpipe\\r\\nexit=0\\r\\n", 0, 0),
            ("renderer=llvmpipe\\nexit=3\\n", 3, 3),
            # Killed from Linux in the middle: Wine's exit code 0, and no last word.
            ("renderer=llvmpipe\\n", 0, 1),
            ("", 0, 1),
        ]
        for said, status, code in cases:
            with self.subTest(said):
                outcome, values = self.run_probe(said, status)
                self.assertEqual(outcome, code)
                self.assertEqual(values.get("renderer"), "llvmpipe" if said else None)
                self.assertEqual("stderr" in values, code != 0)


# import -window ID ... ppm:-: the window's picture from STUB_WINDOWS ({id: [width, height,
# colour]}), all of one colour; the root's of STUB_ROOT's colour, or a failure when it is
# "unreadable", as on Xwayland, or on its first read with STUB_ROOT_FAILS_ONCE (a file it makes
# then). A window not in the table cannot be read. Each ID read goes to STUB_LOG.
FAKE_IMPORT = """#!/usr/bin/env python3
import json, os, sys
window = sys.argv[sys.argv.index("-window") + 1]
with open(os.environ["STUB_LOG"], "a") as log:
    log.write(window + "\\n")
if window == "root":
    once = os.environ.get("STUB_ROOT_FAILS_ONCE")
    if once and not os.path.exists(once):
        open(once, "w").close()
        sys.exit(1)
    if os.environ["STUB_ROOT"] == "unreadable":
        sys.exit(1)
    width, height, colour = 1366, 768, json.loads(os.environ["STUB_ROOT"])
else:
    table = json.loads(os.environ["STUB_WINDOWS"])
    if window not in table:
        sys.exit(1)
    width, height, colour = table[window]
sys.stdout.buffer.write(b"P6\\n%d %d\\n255\\n" % (width, height) + bytes(colour) * (width * height))
"""

# xwininfo -root -children: STUB_LISTING, as xwininfo prints the root's children.
FAKE_XWININFO = """#!/bin/sh
printf '%s\\n' "$STUB_LISTING"
"""


class ScreenOfWindows(unittest.TestCase):
    """The screen where the display's root window cannot be read: its top-level windows, each
    read on its own and put at its place, the lowest first."""

    # The highest first, as xwininfo lists them: a small window over a larger one, a window that
    # cannot be read over the whole screen (an input-only one), one partly off the screen's
    # bottom right, and a one-pixel helper.
    LISTING = "\n".join([
        "xwininfo: Window id: 0x51e (the root window) (has no name)",
        "",
        "  Root window id: 0x51e (the root window) (has no name)",
        "  Parent window id: 0x0 (none)",
        "     5 children:",
        '     0x200009 "mutter": ("mutter" "Mutter")  1x1+-1+-1  +-1+-1',
        '     0x20001b "upper (a name: with) x 9x9+1+1": ()  20x10+10+10  +10+10',
        "     0x200016 (has no name): ()  1366x768+0+0  +0+0",
        '     0x200032 "lower": ("xmessage" "Xmessage")  30x20+5+5  +5+5',
        '     0x200040 "corner": ()  20x20+1360+760  +1360+760',
        "     0x200011 \"mutter guard window\": ()  1366x768+0+0  +0+0",
    ])
    WINDOWS = {"0x200009": [1, 1, [9, 9, 9]], "0x20001b": [20, 10, [255, 0, 0]],
               "0x200032": [30, 20, [0, 255, 0]], "0x200040": [20, 20, [0, 0, 255]]}

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        here = pathlib.Path(folder.name)
        for name, text in (("import", FAKE_IMPORT), ("xwininfo", FAKE_XWININFO)):
            (here / name).write_text(text)
            (here / name).chmod(0o755)
        self.log = here / "log"
        self.saved = dict(os.environ)
        self.addCleanup(self.restore_environment)
        os.environ.update(PATH="%s:%s" % (here, os.environ["PATH"]), STUB_LOG=str(self.log),
                          STUB_LISTING=self.LISTING, STUB_WINDOWS=json.dumps(self.WINDOWS))
        saved_readable = dict(demo_driver._root_readable)
        self.addCleanup(lambda: (demo_driver._root_readable.clear(),
                                 demo_driver._root_readable.update(saved_readable)))

    def restore_environment(self):
        os.environ.clear()
        os.environ.update(self.saved)

    def shot(self, display, root):
        os.environ.update(DISPLAY=display, STUB_ROOT=root)
        return demo_driver.Screenshot()

    def test_one_failed_read_of_a_root_not_known_yet_leaves_it_the_screen(self):
        # The stand-in's root fails on its first read only.
        os.environ["STUB_ROOT_FAILS_ONCE"] = str(self.log) + ".failed"
        shot = self.shot(":75", "[4, 5, 6]")
        self.assertEqual(shot.pixel(12, 12), (4, 5, 6))
        self.assertEqual(self.shot(":75", "[4, 5, 6]").pixel(12, 12), (4, 5, 6))

    def test_a_readable_root_is_the_screen(self):
        shot = self.shot(":71", "[1, 2, 3]")
        for x, y in ((0, 0), (12, 12), (1365, 767)):
            self.assertEqual(shot.pixel(x, y), (1, 2, 3))

    def test_without_a_readable_root_the_windows_make_the_screen_the_lowest_first(self):
        shot = self.shot(":72", "unreadable")
        self.assertEqual((shot.width, shot.height), (1366, 768))
        cases = [
            ("the upper window over the lower", (12, 12), (255, 0, 0)),
            ("the upper window's last pixel", (29, 19), (255, 0, 0)),
            ("the lower window beside it", (6, 6), (0, 255, 0)),
            ("the lower window below it", (20, 24), (0, 255, 0)),
            ("no window", (100, 100), (0, 0, 0)),
            ("no window next to the lower one", (35, 10), (0, 0, 0)),
            ("the window cut by the screen's corner", (1365, 767), (0, 0, 255)),
            ("nothing of it past the screen's right edge, on the next row", (5, 765), (0, 0, 0)),
            ("the helper a pixel off the screen", (0, 0), (0, 0, 0)),
        ]
        for what, (x, y), colour in cases:
            with self.subTest(what):
                self.assertEqual(shot.pixel(x, y), colour)

    def test_a_root_found_unreadable_is_not_read_again(self):
        self.shot(":73", "unreadable")
        first = self.log.read_text().split().count("root")
        self.shot(":73", "unreadable")
        read = self.log.read_text().split()
        self.assertEqual(read.count("root"), first, read)
        # A readable display beside it is still read through its root.
        self.assertEqual(self.shot(":74", "[7, 7, 7]").pixel(12, 12), (7, 7, 7))


if __name__ == "__main__":
    unittest.main()
