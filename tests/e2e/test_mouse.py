"""Mouse drags over the real window: left tracks, middle dollies, right orbits."""

import unittest

from demo_driver import CLEAR_COLOUR, Screenshot, near
from demo_harness import DemoTestCase


class Drags(DemoTestCase):

    def setUp(self):
        super().setUp()
        self.run_ = self.launch_and_show()
        self.left, self.top, self.right, self.bottom = self.run_.client()
        self.centre = ((self.left + self.right) // 2, (self.top + self.bottom) // 2)

    def cube_box(self, shot):
        """Bounding box of everything that is not background, below the text block."""
        xs, ys = [], []
        for y in range(self.top + 150, self.bottom, 2):
            for x in range(self.left, self.right, 2):
                if not near(shot.pixel(x, y), CLEAR_COLOUR, 6):
                    xs.append(x)
                    ys.append(y)
        self.assertTrue(xs, "no cube on screen")
        return min(xs), min(ys), max(xs), max(ys)

    def test_left_drag_moves_the_cube_with_the_cursor(self):
        x0, _, x1, _ = self.cube_box(Screenshot())
        moved = self.cube_box(self.synced(
            self.run_.drag(1, self.centre, (self.centre[0] + 80, self.centre[1])), "the drag"))
        # The scene follows the cursor: the cube moves right, keeping its size.
        self.assertGreater(moved[0], x0 + 20)
        self.assertGreater(moved[2], x1 + 20)
        self.assertLessEqual(abs((moved[2] - moved[0]) - (x1 - x0)), 6)

    def test_middle_drag_changes_the_size_of_the_cube(self):
        x0, _, x1, _ = self.cube_box(Screenshot())
        nearer = self.cube_box(self.synced(  # down: closer
            self.run_.drag(2, self.centre, (self.centre[0], self.centre[1] + 40)), "the drag"))
        self.assertGreater(nearer[2] - nearer[0], (x1 - x0) + 20)
        farther = self.cube_box(self.synced(  # up: farther
            self.run_.drag(2, self.centre, (self.centre[0], self.centre[1] - 120)), "the drag"))
        self.assertLess(farther[2] - farther[0], (x1 - x0) - 20)

    def test_right_drag_turns_the_cube_in_place(self):
        start = Screenshot()
        box = self.cube_box(start)
        turned = self.synced(  # 30 degrees
            self.run_.drag(3, self.centre, (self.centre[0] + 100, self.centre[1])), "the drag")
        turned_box = self.cube_box(turned)
        cx = self.centre[0]
        cy = self.centre[1]
        self.assertNotEqual(turned.region(cx - 100, cy - 60, cx + 100, cy + 60),
                            start.region(cx - 100, cy - 60, cx + 100, cy + 60))
        # Turned about its own vertical axis, the cube stays where it is, up to the perspective of
        # the corner that now comes nearer; a track of the same drag moves it over 60 pixels.
        self.assertLessEqual(abs((turned_box[0] + turned_box[2]) // 2 - (box[0] + box[2]) // 2), 20)
        # Seen at an angle, the turned cube shows two faces and is wider than one face head-on.
        self.assertGreater(turned_box[2] - turned_box[0], box[2] - box[0])

    def test_keys_still_work_after_a_drag_that_ends_outside_the_window(self):
        start = Screenshot()
        # Orbit from the middle to beyond the right edge of the window, where the button is
        # released; the window keeps the activation.
        turned = self.synced(self.run_.drag(3, self.centre, (self.right + 150, self.centre[1])),
                             "the drag")
        self.assertNotEqual(turned.region(self.left, self.top + 150, self.right, self.bottom),
                            start.region(self.left, self.top + 150, self.right, self.bottom))
        self.run_.key("Escape")
        self.assertEqual(self.run_.wait_exit(), 0, "ESC after the drag did not end the program")


if __name__ == "__main__":
    unittest.main()
