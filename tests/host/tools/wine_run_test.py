"""The Wine runner's second try, with a stand-in for wine that plays each way a run can end: the
runner tries again only when the program failed before it wrote anything, and without the second
try it becomes the program, keeping its pid."""

import os
import pathlib
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]

# Each run the stand-in takes the next line of its script: an exit status and what it writes to
# standard output (nothing when the line holds the status alone; \n starts another line).
FAKE_WINE = """#!/usr/bin/env bash
count=$(( $(cat "$FAKE_DIR/count" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$FAKE_DIR/count"
echo "$$" >"$FAKE_DIR/pid"
read -r status said < <(sed -n "${count}p" "$FAKE_DIR/script")
[ -z "$said" ] || printf '%b\n' "$said"
echo "stand-in wine, run $count" >&2
exit "$status"
"""


class WineRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        here = pathlib.Path(self.folder.name)
        self.fakes = here / "fakes"
        self.fakes.mkdir()
        wine = self.fakes / "wine"
        wine.write_text(FAKE_WINE)
        wine.chmod(0o755)
        prefix = here / "prefix"
        # A whole prefix, as the runner tells one: its registry and the system's DLLs. With
        # less, the runner would make a real one with wineboot for each case.
        system = prefix / "drive_c" / "windows" / "system32"
        system.mkdir(parents=True)
        (prefix / "system.reg").write_text("")
        (system / "kernel32.dll").write_bytes(b"")
        template = (ROOT / "tools" / "wine-run.in").read_text()
        self.runner = here / "wine-run"
        self.runner.write_text(template.replace("@PROJECT_SOURCE_DIR@", str(ROOT))
                               .replace("@VANTOREL_WINEPREFIX@", str(prefix)))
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
        runs = int((self.fakes / "count").read_text())
        self.program_pid = int((self.fakes / "pid").read_text())
        self.runner_pid = process.pid
        return result, runs

    def test_each_ending(self):
        cases = [
            # (what each run does, the runner's option, its exit status, runs, output)
            ("silent failure, then a start", ["3", "0 started"], ["--again-if-unstarted"],
             0, 2, "started\n"),
            ("silent failure twice", ["3", "5"], ["--again-if-unstarted"], 5, 2, ""),
            ("a failure after a word", ["4 started", "0 started"], ["--again-if-unstarted"],
             4, 1, "started\n"),
            ("silent success", ["0", "0 started"], ["--again-if-unstarted"], 0, 1, ""),
            ("silent failure without the option", ["3", "0 started"], [], 3, 1, ""),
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

    def test_a_kill_after_a_reported_success_counts_as_one(self):
        passed = "[ RUN      ] A.B\\n[       OK ] A.B (5 ms)\\n[  PASSED  ] 1 test."
        failed = ("[  PASSED  ] 1 test.\\n[  FAILED  ] 1 test, listed below:\\n"
                  "[  FAILED  ] A.C")
        cases = [
            # (what the program says before its process is killed, the runner's exit status)
            ("every test passed", passed, 0),
            ("every test passed, lines ended by CR LF", passed.replace("\\n", "\\r\\n"), 0),
            ("a test failed", failed, 137),
            ("killed in the middle of a test", "[ RUN      ] A.B", 137),
            ("the probe reported 0", "driver=1\\nexit=0", 0),
            ("the probe reported a failure", "driver=1\\nexit=3", 137),
            ("the probe killed before its report", "exit=0\\ndriver=1", 137),
        ]
        for name, said, status in cases:
            with self.subTest(name):
                (self.fakes / "count").unlink(missing_ok=True)
                result, _ = self.run_with(["137 " + said], "--again-if-unstarted")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual("counted as a success" in result.stderr, status == 0)
        # Another way of failing after the same report is still a failure.
        (self.fakes / "count").unlink(missing_ok=True)
        result, _ = self.run_with(["5 " + passed], "--again-if-unstarted")
        self.assertEqual(result.returncode, 5)

    def test_without_the_second_try_the_program_has_the_runners_pid(self):
        self.run_with(["0 started"])
        self.assertEqual(self.program_pid, self.runner_pid)


if __name__ == "__main__":
    unittest.main()
