"""While another window has the activation the demo waits for messages and uses next to no
processor time; it renders flat out while active."""

import os
import subprocess
import sys
import time
import unittest

from demo_driver import wait_for
from demo_harness import DemoTestCase

MEASURE_SECONDS = 3.0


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


class Idle(DemoTestCase):

    def test_inactive_demo_uses_next_to_no_processor_time(self):
        run = self.launch_and_show()
        demo = run.process.pid

        # How much processor an active demo gets depends on what else the machine runs (a busy
        # test run gave it a third of what it gets alone), so it is measured beside a loop that
        # never blocks, which the same load slows alike. Alone the demo outruns that loop; a
        # loop waiting a tenth of a second a frame gets a sixth of it.
        spinner = subprocess.Popen([sys.executable, "-c", "while True: pass"])
        try:
            active, spinning = processor_seconds([demo, spinner.pid], MEASURE_SECONDS)
        finally:
            spinner.kill()
            spinner.wait()

        self.activate_another_window()
        # The demo stops rendering once it has handled the deactivation.
        self.assertTrue(wait_for(lambda: processor_seconds([demo], 0.5)[0] < 0.05),
                        "the demo kept using the processor after losing the activation")
        [inactive] = processor_seconds([demo], MEASURE_SECONDS)

        self.assertGreater(active, 0.5 * spinning, "active %.2f s, spinning %.2f s" %
                           (active, spinning))
        self.assertLess(inactive, 0.1 * MEASURE_SECONDS)
        self.assertTrue(run.running())


if __name__ == "__main__":
    unittest.main()
