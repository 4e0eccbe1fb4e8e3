"""While another window has the activation the demo waits for messages and uses next to no
processor time; it renders flat out while active."""

import time
import unittest

from demo_driver import wait_for
from demo_harness import DemoTestCase

MEASURE_SECONDS = 3.0


def processor_seconds(run, seconds):
    """The processor time the demo uses in the next `seconds`."""
    start = run.cpu_seconds()
    time.sleep(seconds)
    return run.cpu_seconds() - start


class Idle(DemoTestCase):

    def test_inactive_demo_uses_next_to_no_processor_time(self):
        run = self.launch_and_show()
        active = processor_seconds(run, MEASURE_SECONDS)

        self.activate_another_window()
        # The demo stops rendering once it has handled the deactivation.
        self.assertTrue(wait_for(lambda: processor_seconds(run, 0.5) < 0.05),
                        "the demo kept using the processor after losing the activation")
        inactive = processor_seconds(run, MEASURE_SECONDS)

        # Active, the loop never blocks and keeps a processor busy; inactive, it sleeps in
        # WaitMessage. The bounds are far apart so that a loaded machine cannot blur them.
        self.assertGreater(active, 0.5 * MEASURE_SECONDS)
        self.assertLess(inactive, 0.1 * MEASURE_SECONDS)
        self.assertTrue(run.running())


if __name__ == "__main__":
    unittest.main()
