"""The shape of src/: which layer a file belongs to shows in its path, and includes run one way.

- An area includes headers of its own area and of the areas below it, never above; the one
  exception is scene/demo_state.h, the program-wide record every area reads and writes.
- A file outside a win32/ folder is platform-free: it includes no win32/ header and nothing but
  the C++ standard library from outside the project (no <windows.h>, no GL header).
"""

import os
import re
import unittest

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "src")

# From the bottom of the tree up.
AREAS = ["base", "gl", "image", "shaders", "font", "scene", "app"]
PROGRAM_WIDE = "scene/demo_state.h"

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def sources():
    for directory, _, names in os.walk(SOURCE_DIR):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(directory, name)
                yield os.path.relpath(path, SOURCE_DIR).replace(os.sep, "/"), path


def includes(path):
    with open(path, encoding="utf-8") as handle:
        return INCLUDE.findall(handle.read())


def area_of(relative):
    return relative.split("/", 1)[0]


def upward_includes(files):
    """(file, header) pairs where a file includes a header of an area above its own."""
    found = []
    for relative, included in files:
        rank = AREAS.index(area_of(relative))
        for kind, header in included:
            if kind == '"' and "/" in header and header != PROGRAM_WIDE:
                target = area_of(header)
                if target in AREAS and AREAS.index(target) > rank:
                    found.append((relative, header))
    return found


def platform_includes_in_core(files):
    """(file, header) pairs where platform-free code includes platform code."""
    found = []
    for relative, included in files:
        if "/win32/" in relative:
            continue
        for kind, header in included:
            if (kind == '"' and "/win32/" in header) or (kind == "<" and header.endswith(".h")):
                found.append((relative, header))
    return found


class Layers(unittest.TestCase):

    def setUp(self):
        self.files = [(relative, includes(path)) for relative, path in sources()]

    def test_every_file_is_in_a_known_area(self):
        self.assertTrue(self.files)
        self.assertEqual([r for r, _ in self.files if area_of(r) not in AREAS], [])

    def test_includes_run_down_the_areas(self):
        self.assertEqual(upward_includes(self.files), [])

    def test_platform_free_code_includes_no_platform_header(self):
        self.assertEqual(platform_includes_in_core(self.files), [])

    def test_the_checks_see_what_they_look_for(self):
        # The rules themselves, on made-up files: so a rule that matches nothing cannot pass.
        self.assertEqual(upward_includes([("gl/x.cpp", [('"', "app/y.h"), ('"', PROGRAM_WIDE),
                                                        ('"', "base/z.h")])]),
                         [("gl/x.cpp", "app/y.h")])
        self.assertEqual(platform_includes_in_core([
            ("font/x.cpp", [("<", "windows.h"), ('"', "gl/win32/opengl.h"), ("<", "cstdint")]),
            ("font/win32/y.cpp", [("<", "windows.h")])]),
            [("font/x.cpp", "windows.h"), ("font/x.cpp", "gl/win32/opengl.h")])


if __name__ == "__main__":
    unittest.main()
