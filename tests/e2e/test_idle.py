"""While another window has the activation the demo waits for messages and uses next to no
processor time; it renders flat out while active."""

import subprocess
import time
import unittest

from demo_harness import WIN_PROBE, WINE_RUN, DemoTestCase

MEASURE_SECONDS = 3.0


class Idle(DemoTestCase):

    def test_inactive_demo_uses_next_to_no_processor_time(self):
        run = self.launch_and_show()
        start = run.cpu_seconds()
        time.sleep(MEASURE_SECONDS)
        active = run.cpu_seconds() - start

        thief = subprocess.Popen([WINE_RUN, WIN_PROBE, "focus", "12"], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(thief.wait)
        self.assertEqual(thief.stdout.readline().strip(), b"shown=1")
        time.sleep(1.5)
        start = run.cpu_seconds()
        time.sleep(MEASURE_SECONDS)
        inactive = run.cpu_seconds() - start

        # Active, the loop never blocks and keeps a processor busy; inactive, it sleeps in
        # WaitMessage. The bounds are far apart so that a loaded machine cannot blur them.
        self.assertGreater(active, 0.5 * MEASURE_SECONDS)
        self.assertLess(inactive, 0.1 * MEASURE_SECONDS)
        self.assertTrue(run.running())


if __name__ == "__main__":
    unittest.main()
