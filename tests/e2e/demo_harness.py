"""The end-to-end tests' side of a demo run: a test case that starts one and stops it however the
test ends, and fails with a plain message where a wait gives up. The driving itself is
tools/lib/demo_driver.py, which CTest puts on the module path.
"""

import os
import subprocess
import time
import unittest

from demo_driver import (DATA_DIR, DEMO_EXE, OVERLAY_FONT_POINT_SIZE, WAIT_SECONDS, WIN_PROBE,
                         WINE_RUN, DemoRun, probe)

# The class of win-probe's window that takes the activation from the demo.
THIEF_CLASS = "VantorelFocusThief"


def overlay_lf_height(dpi):
    """The overlay font's request at `dpi`: its point size in pixels, rounded as MulDiv rounds,
    negative to ask for the character height."""
    return -((OVERLAY_FONT_POINT_SIZE * dpi * 2 + 72) // 144)


def driver_facts(environment):
    """What win-probe reads of the OpenGL driver in `environment`."""
    code, facts = probe("driver", environment=environment)
    assert code == 0, "win-probe driver failed: %s" % facts
    return facts


def require_own_prefix(variable, why):
    """Fails unless the tests run in the prefix that `variable` names: a test that changes the
    prefix's settings never runs on the one the other tests share."""
    prefix = os.environ.get(variable, "")
    if not prefix or os.environ.get("VANTOREL_WINEPREFIX") != prefix:
        raise AssertionError("runs only in a prefix of its own, as CTest registers it: " + why)


def set_registry_value(key, name, kind, data):
    """Writes one value into the prefix's registry; programs started afterwards read it."""
    subprocess.run([WINE_RUN, "reg", "add", key, "/v", name, "/t", kind, "/d", str(data), "/f"],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True, timeout=120)


def process_cpu_seconds(pid):
    """User plus system time of every thread of process `pid` so far (the demo's Wine process
    keeps the pid it was started with)."""
    with open("/proc/%d/stat" % pid) as handle:
        fields = handle.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def processor_seconds(pids, seconds):
    """The processor time each of `pids` uses in the next `seconds`."""
    start = [process_cpu_seconds(pid) for pid in pids]
    time.sleep(seconds)
    return [process_cpu_seconds(pid) - before for pid, before in zip(pids, start)]


def require_environment(test_case):
    missing = [name for name, value in (("VANTOREL_DEMO_EXE", DEMO_EXE),
                                        ("VANTOREL_DATA_DIR", DATA_DIR),
                                        ("VANTOREL_WINE_RUN", WINE_RUN),
                                        ("VANTOREL_WIN_PROBE", WIN_PROBE)) if not value]
    if missing or not os.environ.get("DISPLAY"):
        test_case.fail("the end-to-end tests run inside tools/test-session through CTest; "
                       "missing: " + ", ".join(missing + ([] if os.environ.get("DISPLAY")
                                                          else ["DISPLAY"])))


class DemoTestCase(unittest.TestCase):
    """A test case with one demo run, stopped however the test ends."""

    def setUp(self):
        require_environment(self)

    def launch(self, prepare=None, exe=None, workdir=None, environment=None):
        run = DemoRun(prepare, exe, workdir, environment)
        self.addCleanup(run.stop)
        run.start()
        return run

    def launch_and_show(self, prepare=None, exe=None, workdir=None, environment=None):
        """Starts the demo and returns once its window shows a frame."""
        run = self.launch(prepare, exe, workdir, environment)
        window = run.wait_for_window()
        self.assertIsNotNone(window, "the main window did not appear (%s); output:\n%s" % (
            run.probe_failure, run.log()))
        self.assertIsNotNone(run.screenshot_when(run.frame_shown),
                             "the main window shows no frame; output:\n" + run.log())
        return run

    def activate_another_window(self):
        """Shows win-probe's window of another process, which takes the activation from the demo;
        it is closed when the test ends, or earlier by probe("close", THIEF_CLASS)."""
        thief = subprocess.Popen([WINE_RUN, WIN_PROBE, "focus", str(WAIT_SECONDS * 2)],
                                 stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(thief.stdout.close)
        self.addCleanup(thief.wait)
        self.addCleanup(probe, "close", THIEF_CLASS)
        self.assertEqual(thief.stdout.readline().strip(), b"shown=1")

    def shot_when(self, run, condition, what):
        """The first screenshot for which condition holds; fails the test, saying `what` did not
        happen, when none does in time."""
        shot = run.screenshot_when(condition)
        self.assertIsNotNone(shot, what + " (waited %d s)" % WAIT_SECONDS)
        return shot

    def synced(self, shot, what):
        """A screenshot from DemoRun.sync or drag; fails the test when there was none."""
        self.assertIsNotNone(shot, "no frame after %s: H typed behind it did not show and hide "
                             "the help (waited %d s)" % (what, WAIT_SECONDS))
        return shot

    def assertCleanLog(self, run):
        text = run.log()
        for marker in ("Unhandled exception", "Unhandled page fault", "winedbg", "check failed"):
            self.assertNotIn(marker, text)
