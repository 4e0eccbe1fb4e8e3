"""The Wine runner under real Wine, with a program that ends in each way a test program can: the
runner's status is the program's own exit code, a passing summary followed by a failing code or
an abort at exit fails, a GoogleTest run cut short fails whatever its code, and the launcher
hands the program its arguments as they were given and keeps its own word to itself."""

import os
import subprocess
import unittest

WINE_RUN = os.environ.get("VANTOREL_WINE_RUN", "")
ENDING_PROGRAM = os.environ.get("VANTOREL_ENDING_PROGRAM", "")
# Generous: a Wine start on a loaded machine; a hang is all it detects.
HANG_SECONDS = 120


def run(*arguments):
    return subprocess.run([WINE_RUN, "--again-if-unstarted", ENDING_PROGRAM, *arguments],
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True, timeout=HANG_SECONDS, check=False)


class Runner(unittest.TestCase):
    def test_each_ending(self):
        cases = [
            # (the program's mode, the runner's status)
            ("pass", 0),
            ("return3", 3),
            ("abort-at-exit", 3),  # msvcrt's abort() ends the process with 3
            ("cut-short", 1),
        ]
        for mode, status in cases:
            with self.subTest(mode):
                result = run(mode)
                self.assertEqual(result.returncode, status, result.stderr)
                if mode != "cut-short":
                    self.assertIn("[  PASSED  ] 1 test.", result.stdout)

    def test_the_program_gets_its_arguments_and_not_the_launchers_variable(self):
        arguments = ["plain", "two words", 'a "quoted" word', "back\\slash\\", ""]
        result = run("tell", *arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.replace("\r", "").splitlines()
        self.assertEqual(lines, ["argument=" + a for a in arguments] + ["code file=unseen"])


if __name__ == "__main__":
    unittest.main()
