"""Line ends: a clone made with core.autocrlf=true (as Git for Windows sets it) checks out every
file as committed, so its shader files, scripts and zip are those of any other clone; and
.gitattributes says so for every file, the data files and scripts by name, the binary files as
binary."""

import filecmp
import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE_DIR = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                           ".."))


def git(*arguments, configuration=()):
    command = ["git"]
    for setting in configuration:
        command += ["-c", setting]
    return subprocess.run(command + list(arguments), cwd=SOURCE_DIR, check=True,
                          capture_output=True, text=True).stdout


def tracked_files():
    return [name for name in git("ls-files", "-z").split("\0") if name]


def attributes(names, *wanted):
    """{file: {attribute: value}} as .gitattributes gives them."""
    found = {}
    listing = git("check-attr", "-z", *wanted, "--", *names).split("\0")
    for name, attribute, value in zip(listing[0::3], listing[1::3], listing[2::3]):
        found.setdefault(name, {})[attribute] = value
    return found


def is_script(name):
    with open(os.path.join(SOURCE_DIR, name), "rb") as handle:
        return handle.read(2) == b"#!"


class LineEnds(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        if shutil.which("git") is None:
            raise unittest.SkipTest("no git")
        try:
            top = git("rev-parse", "--show-toplevel").strip()
        except subprocess.CalledProcessError:
            raise unittest.SkipTest("the sources are not a git checkout")
        if os.path.realpath(top) != SOURCE_DIR:
            raise unittest.SkipTest("the sources lie inside another git work tree")
        cls.files = [name for name in tracked_files()
                     if os.path.isfile(os.path.join(SOURCE_DIR, name))]
        cls.attributes = attributes(cls.files, "text", "eol", "diff")

    def test_every_file_is_checked_out_with_line_feeds_or_as_binary(self):
        for name in self.files:
            found = self.attributes[name]
            with self.subTest(file=name):
                if found["text"] == "unset":
                    continue
                self.assertIn(found["text"], ("set", "auto"))
                self.assertEqual(found["eol"], "lf")

    def test_data_files_and_scripts_are_text_by_name_and_pictures_binary(self):
        for name in self.files:
            found = self.attributes[name]
            with self.subTest(file=name):
                if name.endswith((".glsl", ".py", ".sh")) or is_script(name):
                    if "/corpus/" in name:
                        self.assertEqual(found["text"], "unset")  # fuzz inputs, byte for byte
                    else:
                        self.assertEqual((found["text"], found["eol"]), ("set", "lf"))
                if name.endswith((".tga", ".ico", ".png")):
                    self.assertEqual((found["text"], found["diff"]), ("unset", "unset"))

    def test_a_checkout_with_autocrlf_is_the_committed_bytes(self):
        work = tempfile.mkdtemp(prefix="vantorel-line-ends-")
        self.addCleanup(shutil.rmtree, work, True)
        checkouts = {}
        for autocrlf in ("true", "false"):
            folder = os.path.join(work, autocrlf) + os.sep
            git("checkout-index", "--all", "--prefix=" + folder,
                configuration=("core.autocrlf=" + autocrlf, "core.eol=native"))
            checkouts[autocrlf] = folder
        names = [name for name in tracked_files()
                 if os.path.isfile(os.path.join(checkouts["false"], name))]
        self.assertIn("data/fragment_lighting_dir.glsl", names)
        _, differ, missing = filecmp.cmpfiles(checkouts["false"], checkouts["true"], names,
                                              shallow=False)
        self.assertEqual(differ + missing, [])
        # And committed with line feeds: no carriage return in the data files or the scripts.
        for name in names:
            if "/corpus/" not in name and (name.endswith((".glsl", ".py", ".sh"))
                                           or is_script(name)):
                with open(os.path.join(checkouts["true"], name), "rb") as handle:
                    self.assertNotIn(b"\r", handle.read(), name)

if __name__ == "__main__":
    unittest.main()
