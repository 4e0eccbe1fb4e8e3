"""While another window has the activation the demo waits for messages and uses next to no
processor time; it renders flat out while active."""

import subprocess
import sys
import unittest

from demo_driver import wait_for
from demo_harness import DemoTestCase, processor_seconds

MEASURE_SECONDS = 3.0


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
