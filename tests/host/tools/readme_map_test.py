"""The README's code map stays true: every file its table of areas names exists where the table
puts it, and every function or type that the README places in a file, written as `name` (`file`),
is defined in that file."""

import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
SOURCES = ROOT / "src"

# `name` (`area/file.cpp`) or `name` (`area/file.cpp`, `other/file.h`, ...): the name is in the
# first file of the parentheses.
PLACED_NAME = re.compile(r"`([^`]+)`\s+\(`((?:src/)?[\w/]+\.(?:cpp|h))`")


def section(text, title):
    """The lines of the README's section `title`, up to the next section of the same level."""
    match = re.search(r"^## %s\n(.*?)(?=^## |\Z)" % re.escape(title), text, re.M | re.S)
    if not match:
        raise AssertionError("the README has no section '## %s'" % title)
    return match.group(1)


def code_lines(path):
    """The file's lines without comments: a name said in a comment is not its definition."""
    text = re.sub(r"/\*.*?\*/", "", path.read_text(), flags=re.S)
    return [re.sub(r"//.*", "", line) for line in text.splitlines()]


def defines(path, name):
    """Whether the source file at `path` holds the definition of `name`: a type (class, struct or
    enum) declared in it or in its header, a function or member function defined in it (its head
    starts a line, as the project's formatting puts it, and is no declaration), or, for a call
    written out such as `f(x)`, that call."""
    lines = code_lines(path)
    if "(" in name:
        return any(name in line for line in lines)
    word = re.escape(name)
    type_head = re.compile(r"^\s*(?:class|struct|enum(?: class)?) %s\b(?!\s*;)" % word)
    candidates = [path] + ([path.with_suffix(".h")] if path.suffix == ".cpp" else [])
    for candidate in candidates:
        if candidate.exists() and any(type_head.match(line) for line in code_lines(candidate)):
            return True
    # A type is also where its member functions are defined.
    head = re.compile(r"^[A-Za-z_].*\b%s(?:::~?\w+)?\s*\(" % word)
    return any(head.match(line) and not line.rstrip().endswith(";") for line in lines)


def placed_names(text):
    """(name, file relative to src/) for each `name` (`file`) of the text."""
    return [(name, path[len("src/"):] if path.startswith("src/") else path)
            for name, path in PLACED_NAME.findall(text)]


def area_rows(code_map):
    """(area, core file names, platform file names with the type named beside one, if any) of the
    code map's table of areas."""
    rows = []
    for line in code_map.splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 4 or not re.fullmatch(r"`\w+`", cells[0]):
            continue
        core = re.findall(r"`(\w+)`", cells[2])
        platform = re.findall(r"`(\w+)`(?: \(`(\w+)`\))?", cells[3])
        rows.append((cells[0].strip("`"), core, platform))
    return rows


def source_file(folder, stem):
    """The .cpp or .h named `stem` in `folder`, or None."""
    for suffix in (".cpp", ".h"):
        if (folder / (stem + suffix)).is_file():
            return folder / (stem + suffix)
    return None


class ReadmeCodeMap(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.readme = (ROOT / "README.md").read_text()
        cls.code_map = section(cls.readme, "Code map")

    def test_each_area_file_is_where_the_table_puts_it(self):
        rows = area_rows(self.code_map)
        self.assertTrue(rows, "no table of areas found in the code map")
        for area, core, platform in rows:
            for stem in core:
                with self.subTest(area=area, core=stem):
                    self.assertIsNotNone(source_file(SOURCES / area, stem),
                                         "src/%s/%s.cpp or .h" % (area, stem))
            for stem, type_name in platform:
                with self.subTest(area=area, platform=stem):
                    found = source_file(SOURCES / area / "win32", stem)
                    self.assertIsNotNone(found, "src/%s/win32/%s.cpp or .h" % (area, stem))
                    if type_name:
                        self.assertTrue(defines(found, type_name),
                                        "%s is not defined in %s" % (type_name, found))

    def test_the_frame_walk_names_each_function_in_its_file(self):
        walk = re.search(r"^One frame.*?\n\n((?:\d+\. .*\n(?: +.*\n)*)+)", self.code_map, re.M)
        self.assertIsNotNone(walk, "no numbered walk through one frame in the code map")
        placed = placed_names(walk.group(1))
        self.assertTrue(placed, "the walk names no function in its file")
        self.check_placed(placed)

    def test_every_name_placed_in_a_file_is_defined_there(self):
        placed = placed_names(self.readme)
        self.assertTrue(placed)
        self.check_placed(placed)

    def check_placed(self, placed):
        for name, path in placed:
            with self.subTest(name=name, file=path):
                file = SOURCES / path
                self.assertTrue(file.is_file(), "src/%s does not exist" % path)
                self.assertTrue(defines(file, name), "%s is not defined in src/%s" % (name, path))


class Definitions(unittest.TestCase):
    """What counts as a definition, on small made-up files."""

    def test_definitions_and_what_is_not_one(self):
        source = ("// renderFrame() is drawn elsewhere\n"
                  "void caller() {\n    renderFrame();\n    SwapBuffers(context);\n}\n"
                  "void declared(int x);\n"
                  "float FrameClock::sample() {\n    return 0;\n}\n"
                  "class OverlayFont {\n};\n"
                  "/* struct Hidden {}; */\n")
        cases = [
            ("caller", True),
            ("renderFrame", False),  # only called, and named in a comment
            ("declared", False),  # declared, not defined
            ("FrameClock::sample", True),
            ("FrameClock", True),  # through its member's definition
            ("OverlayFont", True),
            ("Hidden", False),  # in a comment
            ("SwapBuffers(context)", True),
            ("SwapBuffers(otherContext)", False),
        ]
        import tempfile
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "sample.cpp"
            path.write_text(source)
            for name, expected in cases:
                with self.subTest(name):
                    self.assertEqual(defines(path, name), expected)


if __name__ == "__main__":
    unittest.main()
