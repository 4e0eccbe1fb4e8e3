"""Every key of the demo, typed on the virtual display, changes what it must and nothing else."""

import re
import subprocess
import unittest

from bell_listener import BellListener
from demo_driver import (CLEAR_COLOUR, MAIN_CLASS, SCREEN, Screenshot, is_overlay_text, near,
                         probe, rect, wait_for)
from demo_harness import DemoTestCase

FULL_FRAME = "0,0,%d,%d" % SCREEN


def x_window_size():
    """The size of the demo's X window, as X has it, or None when there is no such window."""
    found = subprocess.run(["xdotool", "search", "--name", "^Vantorel Demo$", "getwindowgeometry"],
                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, check=False, timeout=60).stdout.decode()
    size = re.search(r"Geometry: (\d+)x(\d+)", found)
    return (int(size.group(1)), int(size.group(2))) if size else None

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

    def text_rows(self, shot):
        rows = []
        for y in range(self.top, self.top + 240):
            if any(is_overlay_text(shot.pixel(x, y)) for x in range(self.left, self.left + 480)):
                rows.append(y - self.top)
        return rows

    def changed(self, part, before, what):
        """The first screenshot whose `part` differs from `before`'s."""
        return self.shot_when(self.run_, lambda shot: part(shot) != part(before), what)

    def restored(self, part, reference, what):
        """The first screenshot whose `part` equals `reference`'s again."""
        return self.shot_when(self.run_, lambda shot: part(shot) == part(reference), what)

    def test_space_and_backspace_cycle_the_light_type(self):
        start = Screenshot()
        self.run_.key("space")  # point -> spot
        spot = self.changed(self.cube, start, "SPACE did not change the light")
        self.assertNotEqual(self.settings(spot), self.settings(start))
        self.run_.key("BackSpace")  # back to point
        self.restored(self.cube, start, "BACKSPACE did not bring the point light back")
        self.run_.key("BackSpace")  # point -> directional
        directional = self.changed(self.cube, start, "BACKSPACE did not leave the point light")
        self.assertNotEqual(self.cube(directional), self.cube(spot))
        self.run_.key("BackSpace")  # directional wraps to spot
        self.restored(self.cube, spot, "BACKSPACE did not wrap from directional to spot")
        self.run_.key("space", "space")  # spot wraps to directional, then point
        back = self.restored(self.cube, start, "SPACE twice did not wrap round to the point light")
        self.assertEqual(self.settings(back), self.settings(start))

    def test_enter_flips_the_pipeline(self):
        start = Screenshot()
        self.run_.key("Return")
        fixed = self.changed(self.cube, start, "ENTER did not change the cube")
        self.assertNotEqual(self.settings(fixed), self.settings(start))
        self.run_.key("Return")
        back = self.restored(self.cube, start, "ENTER again did not bring the shaded cube back")
        self.assertEqual(self.settings(back), self.settings(start))

    def test_h_shows_and_hides_the_help_block(self):
        status_rows = self.text_rows(Screenshot())
        self.assertTrue(status_rows)
        self.run_.key("h")
        # Thirteen lines of help reach well below the eight of the status block.
        self.shot_when(self.run_,
                       lambda shot: max(self.text_rows(shot)) > max(status_rows) + 60,
                       "H did not show the help block")
        self.run_.key("H")
        self.shot_when(self.run_, lambda shot: max(self.text_rows(shot)) == max(status_rows),
                       "H again did not bring the status block back")

    def test_t_switches_the_texture_off_and_on(self):
        start = Screenshot()
        self.run_.key("t")
        plain = self.changed(self.cube, start, "T did not change the cube")
        # Without the colour map only material and lighting show: the face is grey.
        r, g, b = plain.pixel((self.left + self.right) // 2, (self.top + self.bottom) // 2)
        self.assertLessEqual(max(r, g, b) - min(r, g, b), 3)
        self.assertEqual(self.settings(plain), self.settings(start))
        self.run_.key("T")
        self.restored(self.cube, start, "T again did not bring the texture back")

    def test_v_switches_the_vertical_sync_line(self):
        start = Screenshot()
        self.run_.key("v")
        synced = self.changed(self.settings, start, "V did not change the vertical sync line")
        self.assertEqual(self.cube(synced), self.cube(start))
        self.run_.key("V")
        self.restored(self.settings, start, "V again did not bring the line back")

    def test_alt_enter_fills_the_screen_and_restores_the_window_exactly(self):
        before = dict(self.run_.window)
        settings = self.settings(Screenshot())
        self.run_.key("alt+Return")
        full = self.run_.window_when(lambda window: window["frame"] == "0,0,%d,%d" % SCREEN)
        self.assertIsNotNone(full, "ALT+ENTER did not fill the screen")
        self.assertEqual(rect(full["client"]), (0, 0, SCREEN[0], SCREEN[1]))
        self.assertEqual(full["topmost"], "1")
        whole = self.shot_when(self.run_,
                               lambda shot: near(shot.pixel(SCREEN[0] - 3, SCREEN[1] - 3),
                                                 CLEAR_COLOUR)
                               and near(shot.pixel(SCREEN[0] - 3, 3), CLEAR_COLOUR),
                               "no full-screen frame")
        # The status text now starts at the screen's corner, with the pipeline line as it was:
        # ENTER pressed with ALT is no ENTER.
        self.assertEqual(whole.region(0, SETTINGS_ROWS[0], SETTINGS_WIDTH, SETTINGS_ROWS[1]),
                         settings)

        self.run_.key("alt+Return")
        after = self.run_.window_when(lambda window: window["frame"] == before["frame"])
        self.assertIsNotNone(after, "ALT+ENTER again did not restore the window")
        for key in ("frame", "client", "style", "exstyle", "topmost"):
            self.assertEqual(after[key], before[key], key)
        # Outside the restored window the screen is no longer the demo's, and inside it a frame
        # shows the settings as they were.
        self.shot_when(self.run_,
                       lambda shot: not near(shot.pixel(SCREEN[0] - 3, SCREEN[1] - 3),
                                             CLEAR_COLOUR)
                       and self.run_.frame_shown(shot) and self.settings(shot) == settings,
                       "no frame of the restored window with the settings as before")

    def test_alt_enter_rings_no_bell(self):
        """ALT+ENTER is the program's command: its character, which the default handling of a
        framed window took for a menu key with no item, rang the error bell at every return from
        full screen."""
        listener = BellListener()
        self.addCleanup(listener.close)
        listener.ring()
        self.assertEqual(listener.bells(), 1, "the listener did not hear a bell rung here")
        # NOTE: no screenshot is taken while the listener counts: ImageMagick's import rings the
        # bell itself once it has read the screen.
        before = dict(self.run_.window)
        # The fifth ALT+ENTER only shows that the fourth one's character has been handled: the
        # character is queued behind its key as a posted message, which comes before the next
        # key's input; entering, the window has no system menu for a character to open.
        for press in range(1, 6):
            self.run_.key("alt+Return")
            if press % 2:
                wanted = lambda window: window["frame"] == FULL_FRAME
            else:
                wanted = lambda window: window["frame"] == before["frame"]
            self.assertIsNotNone(self.run_.window_when(wanted),
                                 "ALT+ENTER %d did not switch the form: %s"
                                 % (press, self.run_.refresh_window()))
        # What the program asked of X before the last switch, the bell among it, is done once X
        # shows the switch.
        self.assertTrue(wait_for(lambda: x_window_size() == SCREEN),
                        "X did not show the last switch to full screen: %s" % (x_window_size(),))
        self.assertEqual(listener.bells(), 0, "the bell rang over four ALT+ENTERs")

    def test_alt_space_opens_the_system_menu_and_alt_f4_ends_with_zero(self):
        self.run_.key("alt+space")
        self.assertEqual(probe("window", "#32768", 60000)[0], 0,
                         "ALT+SPACE opened no system menu")
        self.run_.key("Escape")
        self.assertEqual(probe("nowindow", "#32768")[0], 0,
                         "ESC did not close the system menu")
        self.assertTrue(self.run_.running(), "the ESC that closed the menu ended the demo")
        self.run_.key("alt+F4")
        self.assertEqual(self.run_.wait_exit(60), 0, "ALT+F4 did not end the demo with 0")

    def test_a_plain_enter_to_the_minimised_active_demo_is_no_alt_enter(self):
        """Minimised, the demo keeps the activation under Wine but not the keyboard focus, so
        ENTER comes as a system key with ALT up; ENTER restores a minimised window there, and it
        must not enter full screen."""
        before = dict(self.run_.window)
        self.assertEqual(probe("minimise", MAIN_CLASS)[0], 0)
        minimised = self.run_.window_when(lambda window: window["iconic"] == "1")
        self.assertIsNotNone(minimised, "the minimise command did not minimise the demo")
        self.assertEqual(minimised["foreground"], "1", "minimised, the demo lost the activation")
        # At the place the window had: without a manager its X window stays there, and X sends
        # the keys to the window under the pointer.
        left, top, right, bottom = rect(before["client"])
        subprocess.run(["xdotool", "mousemove", str((left + right) // 2), str((top + bottom) // 2),
                        "key", "Return"], check=True, timeout=60)
        back = self.run_.window_when(lambda window: window["iconic"] == "0")
        self.assertIsNotNone(back, "ENTER did not reach the minimised demo")
        self.assertEqual(back["style"], before["style"])
        self.assertNotEqual(back["frame"], FULL_FRAME)
        self.assertEqual(self.run_.window_when(lambda window: window["frame"] == before["frame"],
                                               seconds=10)["frame"], before["frame"])


if __name__ == "__main__":
    unittest.main()
