"""Every key of the demo, typed on the virtual display, changes what it must and nothing else."""

import unittest

from demo_harness import CLEAR_COLOUR, SCREEN, DemoTestCase, Screenshot, is_yellow, near, rect

# The status block below its first line (the frame rate, which changes by itself), left of the
# cube: its widest line, "Multisample anti-aliasing: 4x", ends before the cube begins.
SETTINGS_ROWS = (20, 140)
SETTINGS_WIDTH = 184


class Keys(DemoTestCase):

    def setUp(self):
        super().setUp()
        self.run_ = self.launch_and_show()
        self.left, self.top, self.right, self.bottom = self.run_.client()

    def cube(self, shot):
        """The middle of the window, where the cube is and the text never is."""
        cx = (self.left + self.right) // 2
        cy = (self.top + self.bottom) // 2
        return shot.region(cx - 120, cy - 120, cx + 120, cy + 120)

    def settings(self, shot):
        return shot.region(self.left, self.top + SETTINGS_ROWS[0], self.left + SETTINGS_WIDTH,
                           self.top + SETTINGS_ROWS[1])

    def yellow_rows(self, shot):
        rows = []
        for y in range(self.top, self.top + 240):
            if any(is_yellow(shot.pixel(x, y)) for x in range(self.left, self.left + 480)):
                rows.append(y - self.top)
        return rows

    def test_space_and_backspace_cycle_the_light_type(self):
        start = Screenshot()
        self.run_.key("space")  # point -> spot
        spot = Screenshot()
        self.assertNotEqual(self.cube(spot), self.cube(start))
        self.assertNotEqual(self.settings(spot), self.settings(start))
        self.run_.key("BackSpace")  # back to point
        self.assertEqual(self.cube(Screenshot()), self.cube(start))
        self.run_.key("BackSpace")  # point -> directional
        directional = Screenshot()
        self.assertNotEqual(self.cube(directional), self.cube(start))
        self.assertNotEqual(self.cube(directional), self.cube(spot))
        self.run_.key("BackSpace")  # directional wraps to spot
        self.assertEqual(self.cube(Screenshot()), self.cube(spot))
        self.run_.key("space", "space")  # spot wraps to directional, then point
        back = Screenshot()
        self.assertEqual(self.cube(back), self.cube(start))
        self.assertEqual(self.settings(back), self.settings(start))

    def test_enter_flips_the_pipeline(self):
        start = Screenshot()
        self.run_.key("Return")
        fixed = Screenshot()
        self.assertNotEqual(self.cube(fixed), self.cube(start))
        self.assertNotEqual(self.settings(fixed), self.settings(start))
        self.run_.key("Return")
        back = Screenshot()
        self.assertEqual(self.cube(back), self.cube(start))
        self.assertEqual(self.settings(back), self.settings(start))

    def test_h_shows_and_hides_the_help_block(self):
        status_rows = self.yellow_rows(Screenshot())
        self.assertTrue(status_rows)
        self.run_.key("h")
        help_rows = self.yellow_rows(Screenshot())
        # Thirteen lines of help reach well below the eight of the status block.
        self.assertGreater(max(help_rows), max(status_rows) + 60)
        self.run_.key("H")
        self.assertEqual(max(self.yellow_rows(Screenshot())), max(status_rows))

    def test_t_switches_the_texture_off_and_on(self):
        start = Screenshot()
        self.run_.key("t")
        plain = Screenshot()
        self.assertNotEqual(self.cube(plain), self.cube(start))
        # Without the colour map only material and lighting show: the face is grey.
        r, g, b = plain.pixel((self.left + self.right) // 2, (self.top + self.bottom) // 2)
        self.assertLessEqual(max(r, g, b) - min(r, g, b), 3)
        self.assertEqual(self.settings(plain), self.settings(start))
        self.run_.key("T")
        self.assertEqual(self.cube(Screenshot()), self.cube(start))

    def test_v_switches_the_vertical_sync_line(self):
        start = Screenshot()
        self.run_.key("v")
        synced = Screenshot()
        self.assertNotEqual(self.settings(synced), self.settings(start))
        self.assertEqual(self.cube(synced), self.cube(start))
        self.run_.key("V")
        self.assertEqual(self.settings(Screenshot()), self.settings(start))

    def test_alt_enter_fills_the_screen_and_restores_the_window_exactly(self):
        before = dict(self.run_.window)
        settings = self.settings(Screenshot())
        self.run_.key("alt+Return")
        full = self.run_.refresh_window()
        self.assertEqual(rect(full["frame"]), (0, 0, SCREEN[0], SCREEN[1]))
        self.assertEqual(rect(full["client"]), (0, 0, SCREEN[0], SCREEN[1]))
        self.assertEqual(full["topmost"], "1")
        shot = Screenshot()
        self.assertTrue(near(shot.pixel(SCREEN[0] - 3, SCREEN[1] - 3), CLEAR_COLOUR))
        self.assertTrue(near(shot.pixel(SCREEN[0] - 3, 3), CLEAR_COLOUR))

        self.run_.key("alt+Return")
        after = self.run_.refresh_window()
        for key in ("frame", "client", "style", "exstyle", "topmost"):
            self.assertEqual(after[key], before[key], key)
        shot = Screenshot()
        # Outside the restored window the screen is no longer the demo's.
        self.assertFalse(near(shot.pixel(SCREEN[0] - 3, SCREEN[1] - 3), CLEAR_COLOUR))
        # ENTER pressed with ALT is no ENTER: the pipeline line is as it was.
        self.assertEqual(self.settings(shot), settings)


if __name__ == "__main__":
    unittest.main()
