"""Start-up failures of the real program: the exact message box, no main window, exit code 0."""

import os
import re
import struct
import subprocess
import unittest

from demo_driver import MAIN_CLASS, SCREEN, WAIT_SECONDS, probe, rect, wait_for
from demo_harness import DemoTestCase

PREFIX = "Application initialization failed!\n\n"
POINT_SHADER_FAILED = "Failed to load shader: fragment_lighting_point.glsl.\n"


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


VERTEX_SHADER = "[vert]\nvoid main() { gl_Position = ftransform(); }\n"


def shader_file(fragment):
    """A shader file of the demo's plain vertex shader and the given fragment shader."""
    return (VERTEX_SHADER + "[frag]\n" + fragment).encode()


def fragment_main(body):
    """A fragment shader whose main() runs the lines of `body` and then writes a colour."""
    return "void main() {\n" + body + "    gl_FragColor = vec4(1.0);\n}\n"


BROKEN_SHADER = shader_file("void main() { gl_FragColor = undeclaredThing; }\n")


def shader_using(names):
    """A shader file whose fragment shader uses each of `names` undeclared; the compiler logs
    "0:LINE(COLUMN): error: `NAME' undeclared" for each."""
    return shader_file(fragment_main("".join("    float v%d = %s;\n" % (i, name)
                                             for i, name in enumerate(names))))


def shader_with_undeclared_names(count):
    """A shader file whose fragment shader uses `count` undeclared names, missing0, missing1, ...;
    the compiler logs one line for each."""
    return shader_using(["missing%d" % i for i in range(count)])


def shader_with_errors(texts):
    """A shader file whose fragment shader has an #error directive for each of `texts`; the
    preprocessor logs "0:LINE(1): preprocessor error: #error TEXT" for each."""
    directives = "".join("#error %s\n" % text for text in texts)
    return shader_file(directives + "void main() { gl_FragColor = vec4(1.0); }\n")


def words(first, length):
    """Distinct words, "w00000 w00001 ...", from number `first` on, `length` characters long."""
    text = ""
    number = first
    while len(text) < length:
        text += "w%05d " % number
        number += 1
    return text[:length].strip()


def ordinary_errors(count):
    """A shader file with `count` ordinary compile errors of about 84 characters each, "0:LINE(11):
    error: initializer of type vec3 cannot be assigned to variable of type float"."""
    return shader_file(fragment_main("".join("float v%d = vec3(1.0);\n" % i
                                             for i in range(count))))


ORDINARY_ERROR = "error: initializer of type vec3 cannot be assigned to variable of type float"


def undeclared_names_in(text):
    return [int(number) for number in re.findall(r"`missing(\d+)' undeclared", text)]


def lines_of(text):
    """Lines separated by line feeds, a final line feed ending the last line."""
    return text[:-1].split("\n") if text.endswith("\n") else text.split("\n")


def count_lines(text):
    return len(lines_of(text)) if text else 0


# Each start-up failure with what it needs in the working directory or the environment, and
# the message after PREFIX.
FAILURES = (
    ("colour map missing", remove("color_map.tga"), None,
     "Failed to load texture: color_map.tga."),
    ("colour map in an unsupported format", write("color_map.tga", sixteen_bit_tga()), None,
     "Failed to load texture: color_map.tga."),
    ("shader file missing", remove("fragment_lighting_dir.glsl"), None,
     "Failed to load shader: fragment_lighting_dir.glsl.\n"),
    ("shader file empty", write("fragment_lighting_spot.glsl", b""), None,
     "Failed to load shader: fragment_lighting_spot.glsl.\n"),
    # A real context of Mesa's that reports 1.5: start-up stops at the version check, and the
    # teardown runs with a context that lacks OpenGL 2.0.
    ("driver without OpenGL 2.0", None, {"MESA_GL_VERSION_OVERRIDE": "1.5"},
     "This application requires OpenGL 2.0 support."),
)


class StartupFailures(DemoTestCase):

    def expect_failure(self, prepare, message, exact=True, environment=None):
        run = self.launch(prepare, environment=environment)
        code, box = probe("msgbox", WAIT_SECONDS * 1000, MAIN_CLASS)
        self.assertEqual(code, 0, "no message box; output:\n" + run.log())
        self.assertEqual(box["caption"], "Error")
        self.assertEqual(box["owner"], "0")
        if exact:
            self.assertEqual(box["text"], PREFIX + message)
        else:
            self.assertTrue(box["text"].startswith(PREFIX + message), box["text"])
        # While the box was up the main window existed but was not shown.
        self.assertEqual(box["classvisible"], "0")
        # OK was pressed: the program ends with 0, and its teardown finds nothing amiss (a failed
        # check would show a box of its own and keep the program alive).
        ended = wait_for(lambda: not run.running() or "check failed" in run.log())
        self.assertCleanLog(run)
        self.assertTrue(ended, "the program did not end after OK")
        self.assertEqual(run.wait_exit(), 0)
        return box["text"]

    def test_each_failure_shows_its_message_and_ends_with_zero(self):
        for name, prepare, environment, message in FAILURES:
            with self.subTest(name):
                self.expect_failure(prepare, message, environment=environment)

    def test_shader_that_does_not_compile(self):
        text = self.expect_failure(write("fragment_lighting_point.glsl", BROKEN_SHADER),
                                   POINT_SHADER_FAILED, exact=False)
        log = text[len(PREFIX + POINT_SHADER_FAILED):]
        self.assertIn("undeclaredThing", log)  # the compiler's own words


# Short lines, words too wide for a box, alone and among others, and lines too long for it.
MIXED = ["short", "e" * 3000, "short too",
         words(1000, 300) + " " + "f" * 400 + " " + words(2000, 300), "and short",
         words(0, 2000), words(3000, 5000)]

# Logs whose lines a box wraps to many screen lines, or cannot wrap at all, each with the texts
# its whole log holds and how often. Every one of them made a box larger than the screen, or one
# that lost the end of its text, when only line feeds were counted.
LONG_LINE_LOGS = (
    # A box wraps an error of 84 characters to two or three screen lines: 30 of them made a box
    # from y -30 to 799, 50 one to y 1039.
    ("30 ordinary compile errors", ordinary_errors(30), [(ORDINARY_ERROR, 30)]),
    ("50 ordinary compile errors", ordinary_errors(50), [(ORDINARY_ERROR, 50)]),
    # Three of these made a box 1,585 pixels tall.
    ("2,000-character lines with spaces",
     shader_with_errors([words(0, 2000), words(1000, 2000), words(2000, 2000)]),
     [(words(0, 2000), 1), (words(1000, 2000), 1), (words(2000, 2000), 1)]),
    # A word cannot wrap: a box 5,000 to 6,000 pixels wide.
    ("2,000-character lines without spaces",
     shader_using(["a" * 2000, "b" * 2000, "c" * 2000]),
     [("`" + "a" * 2000 + "'", 1), ("`" + "b" * 2000 + "'", 1), ("`" + "c" * 2000 + "'", 1)]),
    ("one line of 20,000 characters", shader_using(["d" * 20000]), [("`" + "d" * 20000 + "'", 1)]),
    # Past 65,535 characters a box shows the text's length modulo 65,536.
    ("a log of over 65,536 characters",
     shader_with_errors([words(0, 25000), words(5000, 25000), words(10000, 25000)]),
     [(words(0, 25000), 1), (words(5000, 25000), 1), (words(10000, 25000), 1)]),
    ("a mix of long and short lines", shader_with_errors(MIXED),
     [("#error " + text + "\n", 1) for text in MIXED]),
)


class LongCompileLogs(DemoTestCase):
    """A compile log too long for the screen, or with lines too long for it: the box shows what
    fits, the whole text goes to standard error."""

    def box_for(self, errors):
        """The box for a point-light shader that logs `errors` lines; see box_for_shader."""
        return self.box_for_shader(shader_with_undeclared_names(errors))

    def box_for_shader(self, shader):
        """Starts the demo with `shader` as the point-light shader file and checks the box it
        shows: inside the screen's work area, with an OK button that a click reaches and that
        ends the program with 0. Returns the box's text, its properties and the program's
        output."""
        run = self.launch(write("fragment_lighting_point.glsl", shader))
        try:
            code, box = probe("msgbox-open", WAIT_SECONDS * 1000)
            self.assertEqual(code, 0, "no message box; output:\n" + run.log())
            left, top, right, bottom = rect(box["frame"])
            work_left, work_top, work_right, work_bottom = rect(box["workarea"])
            # No task bar on the test display: the work area is the screen.
            self.assertEqual((work_right, work_bottom), SCREEN)
            self.assertGreaterEqual(left, work_left, box["frame"])
            self.assertGreaterEqual(top, work_top, box["frame"])
            self.assertLessEqual(right, work_right, box["frame"])
            self.assertLessEqual(bottom, work_bottom, box["frame"])
            ok_left, ok_top, ok_right, ok_bottom = rect(box["ok"])
            self.assertTrue(left <= ok_left < ok_right <= right
                            and top <= ok_top < ok_bottom <= bottom, box["ok"])
            subprocess.run(["xdotool", "mousemove", str((ok_left + ok_right) // 2),
                            str((ok_top + ok_bottom) // 2), "click", "1"], check=True, timeout=60)
            self.assertEqual(run.wait_exit(), 0, "clicking OK did not end the program")
            self.assertCleanLog(run)
        except BaseException:
            # The rows of a table go on after a failed one: its box must not be the next
            # row's.
            probe("msgbox", 5000)
            run.stop()
            raise
        text = box["text"]
        self.assertTrue(text.startswith(PREFIX + POINT_SHADER_FAILED), text[:200])
        # Standard error is a text stream: the C library writes each line feed as CR LF.
        return text, box, run.log().replace("\r\n", "\n")

    def assert_cut(self, errors, text, output):
        """The box holds the first lines of the log and the count of the rest; the whole text
        is in the program's output."""
        *shown, last = text.split("\n")
        more = re.fullmatch(r"\((\d+) more lines\)", last)
        self.assertIsNotNone(more, last)
        shown_log = "\n".join(shown[3:])
        self.assertEqual(undeclared_names_in(shown_log), list(range(len(shown) - 3)))
        self.assertEqual(len(shown) - 3 + int(more.group(1)), errors)
        start = output.find(PREFIX)
        self.assertGreaterEqual(start, 0, "the text is not on standard error")
        written = output[start:]
        self.assertTrue(written.startswith("\n".join(shown) + "\n"))
        self.assertEqual(undeclared_names_in(written), list(range(errors)))

    def test_a_log_longer_than_the_screen_is_cut_at_the_limit_and_written_whole(self):
        # Sixty lines made a box 829 pixels tall on this 768-pixel screen. The lines of its cut
        # form, the count included, are the limit.
        text, _, output = self.box_for(60)
        self.assert_cut(60, text, output)
        limit = count_lines(text)

        # Three lines come before the log: the heading, an empty line and the shader's message.
        # A log that makes the text exactly as long as the limit is shown whole, and the box
        # holding it fills most of the screen yet stays on it.
        text, box, output = self.box_for(limit - 3)
        self.assertEqual(count_lines(text), limit)
        self.assertEqual(undeclared_names_in(text), list(range(limit - 3)))
        self.assertTrue(text.endswith("undeclared\n"), text[-80:])
        _, top, _, bottom = rect(box["frame"])
        self.assertGreater(bottom - top, SCREEN[1] * 3 // 4)
        self.assertNotIn(PREFIX, output)  # nothing is written when the box holds it all

        # One line more is cut: two lines make way for the count.
        text, _, output = self.box_for(limit - 2)
        self.assertEqual(count_lines(text), limit)
        self.assertTrue(text.endswith("\n(2 more lines)"), text[-80:])
        self.assert_cut(limit - 2, text, output)

        # Twenty thousand lines once made a box over ten thousand pixels tall that took ten
        # seconds to appear.
        text, _, output = self.box_for(20000)
        self.assertEqual(count_lines(text), limit)
        self.assert_cut(20000, text, output)

    def assert_true_to(self, text, written):
        """Each line of the box's text is the line of the written text in its place, whole or its
        start followed by the count of the characters cut; a last line counts the lines left
        out."""
        shown = lines_of(text)
        whole = lines_of(written)
        more = re.fullmatch(r"\((\d+) more lines?\)", shown[-1])
        if more and (len(shown) > len(whole) or shown[-1] != whole[len(shown) - 1]):
            shown.pop()
            self.assertEqual(len(shown) + int(more.group(1)), len(whole))
        else:
            self.assertEqual(len(shown), len(whole))
        for line, original in zip(shown, whole):
            if line == original:
                continue
            cut = re.fullmatch(r"(.*)\.\.\. \((\d+) more characters?\)", line, re.S)
            self.assertIsNotNone(cut, line[-80:])
            self.assertTrue(original.startswith(cut.group(1)), line[:80])
            self.assertEqual(len(cut.group(1)) + int(cut.group(2)), len(original), line[-80:])

    def test_each_log_gives_a_box_on_the_screen_and_writes_what_it_cuts(self):
        for name, shader, pieces in LONG_LINE_LOGS:
            with self.subTest(name):
                text, box, output = self.box_for_shader(shader)
                print("%s: box %s, OK %s, text %s, %d characters" % (
                    name, box["frame"], box["ok"], box["textrect"], len(text)))
                self.assertLess(len(text), 65536 // 2)
                # None of these logs fits a box on this screen whole, so each is cut, and the
                # whole text is written, with the line feed that ends what the program writes.
                start = output.find(PREFIX)
                self.assertGreaterEqual(start, 0, "the text is not on standard error")
                written = output[start:]
                self.assertTrue(written.endswith("\n"), written[-80:])
                written = written[:-1]
                for piece, times in pieces:
                    self.assertEqual(written.count(piece), times, piece[:80])
                self.assertNotEqual(text, written)
                self.assert_true_to(text, written)


if __name__ == "__main__":
    unittest.main()
