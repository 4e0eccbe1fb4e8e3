"""Start-up of the real program: its window, the first frames, and a clean exit."""

import unittest

from demo_harness import (CLEAR_COLOUR, MAIN_CLASS, SCREEN, DemoTestCase, Screenshot, is_yellow,
                          near, probe, rect)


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
        self.assertGreater(sum(1 for p in text if is_yellow(p)), 20)
        far = [shot.pixel(x, y) for y in range(top, top + 130) for x in range(left + 400, right)]
        self.assertFalse(any(is_yellow(p) for p in far))
        self.assertCleanLog(run)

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
