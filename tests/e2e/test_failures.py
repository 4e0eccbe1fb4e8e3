"""Start-up failures of the real program: the exact message box, no main window, exit code 0."""

import os
import struct
import time
import unittest

from demo_harness import MAIN_CLASS, DemoTestCase, probe

PREFIX = "Application initialization failed!\n\n"


def remove(name):
    return lambda directory: os.unlink(os.path.join(directory, name))


def write(name, content):
    def prepare(directory):
        with open(os.path.join(directory, name), "wb") as handle:
            handle.write(content)
    return prepare


def sixteen_bit_tga():
    header = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 16, 0)
    return header + b"\x00\x7c" * 4


BROKEN_SHADER = b"[vert]\nvoid main() { gl_Position = ftransform(); }\n" \
                b"[frag]\nvoid main() { gl_FragColor = undeclaredThing; }\n"


class StartupFailures(DemoTestCase):

    def expect_failure(self, prepare, message, exact=True):
        run = self.launch(prepare)
        code, box = probe("msgbox", 30000, MAIN_CLASS)
        self.assertEqual(code, 0, "no message box; output:\n" + run.log())
        self.assertEqual(box["caption"], "Error")
        self.assertEqual(box["owner"], "0")
        if exact:
            self.assertEqual(box["text"], PREFIX + message)
        else:
            self.assertTrue(box["text"].startswith(PREFIX + message), box["text"])
        # While the box was up the main window existed but was not shown.
        self.assertEqual(box["classvisible"], "0")
        # OK was pressed: the program ends with 0.
        self.assertEqual(run.wait_exit(30), 0)
        self.assertCleanLog(run)
        return box["text"]

    def test_colour_map_missing(self):
        self.expect_failure(remove("color_map.tga"), "Failed to load texture: color_map.tga.")

    def test_colour_map_in_an_unsupported_format(self):
        self.expect_failure(write("color_map.tga", sixteen_bit_tga()),
                            "Failed to load texture: color_map.tga.")

    def test_shader_file_missing(self):
        self.expect_failure(remove("fragment_lighting_dir.glsl"),
                            "Failed to load shader: fragment_lighting_dir.glsl.\n")

    def test_shader_file_empty(self):
        self.expect_failure(write("fragment_lighting_spot.glsl", b""),
                            "Failed to load shader: fragment_lighting_spot.glsl.\n")

    def test_shader_that_does_not_compile(self):
        text = self.expect_failure(write("fragment_lighting_point.glsl", BROKEN_SHADER),
                                   "Failed to load shader: fragment_lighting_point.glsl.\n",
                                   exact=False)
        log = text[len(PREFIX + "Failed to load shader: fragment_lighting_point.glsl.\n"):]
        self.assertIn("undeclaredThing", log)  # the compiler's own words


if __name__ == "__main__":
    unittest.main()
