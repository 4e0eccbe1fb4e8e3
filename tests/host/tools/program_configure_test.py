"""The configure of the program alone (the `program` preset, which tools/run-demo and the zip's
commands use) on a machine without the tests' tools: GoogleTest's sources pointed at an empty
folder, it configures, never looks for Wine and can make the zip; the tests' own configure needs
those sources, so the same folder fails it."""

import os
import subprocess
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..")


class ProgramConfigure(unittest.TestCase):

    def configure(self, preset):
        folder = tempfile.TemporaryDirectory(prefix="program-configure-test-")
        self.addCleanup(folder.cleanup)
        nothing = os.path.join(folder.name, "no-googletest")
        os.mkdir(nothing)
        build = os.path.join(folder.name, "build")
        run = subprocess.run(["cmake", "-S", ROOT, "--preset", preset, "-B", build,
                              "-DVANTOREL_GOOGLETEST_DIR=" + nothing],
                             stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=300, check=False)
        return run, build

    def test_the_program_configures_without_googletest_or_wine(self):
        run, build = self.configure("program")
        said = run.stdout + run.stderr
        self.assertEqual(run.returncode, 0, said)
        with open(os.path.join(build, "CMakeCache.txt")) as handle:
            self.assertFalse("VANTOREL_WINE" in handle.read(), "the configure looked for Wine")
        with open(os.path.join(build, "build.ninja")) as handle:
            self.assertIn("vantorel-demo.exe", handle.read())
        self.assertTrue(os.path.isfile(os.path.join(build, "CPackConfig.cmake")), said)
        self.assertFalse(os.path.exists(os.path.join(build, "tests")), "the tests are configured")

    def test_the_tests_configure_needs_googletest(self):
        run, _ = self.configure("windows")
        self.assertNotEqual(run.returncode, 0, run.stdout)
        self.assertIn("tests/CMakeLists.txt", run.stderr)


if __name__ == "__main__":
    unittest.main()
