"""The Wine runner, with a stand-in for wine that plays each way a run can end: the status is the
program's own exit code, which the launcher leaves in a file, whatever Wine's status is; the runner
tries again only when the program failed before it wrote anything; and without the second try it
becomes the program, keeping its pid."""

import os
import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]

# Each run the stand-in takes the next line of its script: Wine's exit status, the exit code the
# launcher leaves in its file ("-": none, the launcher never got to write it; a "!" after it: the
# program leaves GoogleTest's file of a run cut short behind) and what the program writes to
# standard output (nothing when the line ends there; \n starts another line). It keeps its
# arguments, one a line, and tells a Windows path on drive Z: back into the Linux one.
FAKE_WINE = r"""#!/usr/bin/env bash
count=$(( $(cat "$FAKE_DIR/count" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$FAKE_DIR/count"
echo "$$" >"$FAKE_DIR/pid"
printf '%s\n' "$@" >"$FAKE_DIR/arguments"
read -r status code said < <(sed -n "${count}p" "$FAKE_DIR/script")
[ -z "$said" ] || printf '%b\n' "$said"
echo "stand-in wine, run $count" >&2
if [ "${code%!}" != "$code" ]; then
    code=${code%!}
    file=${TEST_PREMATURE_EXIT_FILE#Z:}
    : >"${file//\\//}"
fi
if [ "$code" != - ]; then
    file=${VANTOREL_EXIT_CODE_FILE#Z:}
    echo "$code" >"${file//\\//}"
fi
exit "$status"
"""
PASSED = "[ RUN      ] A.B\\n[       OK ] A.B (5 ms)\\n[  PASSED  ] 1 test."


class WineRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        here = pathlib.Path(self.folder.name)
        self.fakes = here / "fakes"
        self.fakes.mkdir()
        wine = self.fakes / "wine"
        wine.write_text(FAKE_WINE)
        wine.chmod(0o755)
        # A prefix that counts as made is never made again: the stand-in for wineboot says so if
        # it runs.
        for tool in ("wineboot", "wineserver"):
            stand_in = self.fakes / tool
            stand_in.write_text(f'#!/bin/sh\necho "$0 $*" >>"$FAKE_DIR/made"\n')
            stand_in.chmod(0o755)
        prefix = here / "prefix"
        # A whole prefix, as the runner tells one: its registry and the system's DLLs. With
        # less, the runner would make a real one with wineboot for each case.
        system = prefix / "drive_c" / "windows" / "system32"
        system.mkdir(parents=True)
        (prefix / "system.reg").write_text("")
        (system / "kernel32.dll").write_bytes(b"")
        self.launcher = here / "wine-launch.exe"
        self.launcher.write_bytes(b"")
        template = (ROOT / "tools" / "wine-run.in").read_text()
        self.runner = here / "wine-run"
        self.runner.write_text(template.replace("@PROJECT_SOURCE_DIR@", str(ROOT))
                               .replace("@VANTOREL_WINEPREFIX@", str(prefix))
                               .replace("@VANTOREL_WINE_LAUNCHER@", str(self.launcher)))
        self.runner.chmod(0o755)

    def tearDown(self):
        self.folder.cleanup()

    def run_with(self, script, *options):
        (self.fakes / "script").write_text("".join(line + "\n" for line in script))
        environment = dict(os.environ, PATH=f"{self.fakes}:{os.environ['PATH']}",
                           FAKE_DIR=str(self.fakes), DISPLAY=":99")
        environment.pop("VANTOREL_WINEPREFIX", None)
        with subprocess.Popen([str(self.runner), *options, "program.exe"], env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True) as process:
            stdout, stderr = process.communicate(timeout=60)
        result = subprocess.CompletedProcess(process.args, process.returncode, stdout, stderr)
        self.assertFalse((self.fakes / "made").exists(), "the runner made a prefix")
        runs = int((self.fakes / "count").read_text())
        self.arguments = (self.fakes / "arguments").read_text().splitlines()
        self.program_pid = int((self.fakes / "pid").read_text())
        self.runner_pid = process.pid
        return result, runs

    def test_each_ending(self):
        cases = [
            # (what each run does, the runner's option, its exit status, runs, output)
            ("silent failure, then a start", ["3 -", "0 0 started"], ["--again-if-unstarted"],
             0, 2, "started\n"),
            ("silent failure twice", ["3 -", "5 -"], ["--again-if-unstarted"], 5, 2, ""),
            ("a failure after a word", ["4 4 started", "0 0 started"], ["--again-if-unstarted"],
             4, 1, "started\n"),
            ("silent success", ["0 0", "0 0 started"], ["--again-if-unstarted"], 0, 1, ""),
            ("silent failure without the option", ["3 -", "0 0 started"], [], 3, 1, ""),
        ]
        for name, script, options, status, runs, output in cases:
            with self.subTest(name):
                (self.fakes / "count").unlink(missing_ok=True)
                result, ran = self.run_with(script, *options)
                self.assertEqual(result.returncode, status)
                self.assertEqual(ran, runs)
                self.assertEqual(result.stdout, output)
                said_again = "running it once more" in result.stderr
                self.assertEqual(said_again, runs == 2, result.stderr)

    def test_the_status_is_the_programs_own_exit_code(self):
        cases = [
            # (the stand-in's line: Wine's status, the code in the file, the output; the
            # runner's status)
            ("every test passed", "0 0 " + PASSED, 0),
            ("every test passed, then the program returned 3 and was killed while leaving",
             "137 3 " + PASSED, 3),
            ("abort in a destructor after the summary", "3 3 " + PASSED, 3),
            ("killed in the middle of a test", "137 - [ RUN      ] A.B", 137),
            ("killed after a clean end", "137 0 " + PASSED, 0),
            ("killed in the middle of a test, which Wine reports as 0", "0 0! [ RUN      ] A.B", 1),
            ("a failure code, then the tests cut short", "0 4! [ RUN      ] A.B", 4),
            ("the probe reported 0, then killed", "137 0 driver=1\\nexit=0", 0),
            ("an exception code, whose low byte is 5", "5 3221225477 [ RUN      ] A.B", 5),
            ("a code whose low byte is 0", "0 256 " + PASSED, 1),
            ("no code though Wine said 0", "0 - " + PASSED, 1),
        ]
        for name, line, status in cases:
            with self.subTest(name):
                (self.fakes / "count").unlink(missing_ok=True)
                result, runs = self.run_with([line], "--again-if-unstarted")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(runs, 1)
                # Wine ran the launcher, which was given the program and its arguments.
                self.assertEqual(self.arguments, [str(self.launcher), "program.exe"])
        # Without the option Wine runs the program itself, and its status is the status.
        (self.fakes / "count").unlink(missing_ok=True)
        result, _ = self.run_with(["137 0 " + PASSED])
        self.assertEqual(result.returncode, 137)
        self.assertEqual(self.arguments, ["program.exe"])

    def test_a_missing_launcher_is_a_failure_that_says_so(self):
        self.launcher.unlink()
        (self.fakes / "count").unlink(missing_ok=True)
        (self.fakes / "script").write_text("0 0 started\n")
        environment = dict(os.environ, PATH=f"{self.fakes}:{os.environ['PATH']}",
                           FAKE_DIR=str(self.fakes), DISPLAY=":99")
        result = subprocess.run([str(self.runner), "--again-if-unstarted", "program.exe"],
                                env=environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, timeout=60, check=False)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("wine-launch", result.stderr)
        self.assertFalse((self.fakes / "count").exists())

    def test_without_the_second_try_the_program_has_the_runners_pid(self):
        self.run_with(["0 started"])
        self.assertEqual(self.program_pid, self.runner_pid)


if __name__ == "__main__":
    unittest.main()
