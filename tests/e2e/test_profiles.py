"""The real program in one driver or system profile (profiles.py), chosen by VANTOREL_PROFILE:
the driver is the one the row claims, the window shows, the status block reads what that driver
offers, every light type draws the cube in both pipelines, ENTER changes the point and spot
lights' pictures, ESC ends the program with exit code 0 and it writes nothing to its output; a
second, traced run shows the choices that leave no mark on the screen.

With VANTOREL_PROFILE_SMOKE=1 only the smoke checks run (start, first frame, ENTER, ESC with exit
code 0), for an executable built another way (VANTOREL_DEMO_EXE).

A row with a set-up script loads the driver that script fetched into VANTOREL_PROFILE_DRIVERS
(CTest's fixture fetches it first); where this machine cannot have that driver, every test of the
row is skipped, saying why, and CTest reports the row as skipped.
"""

import os
import subprocess
import sys
import unittest

from test_grazing_view import HEADING, GrazingViewSteps, state_field

from demo_driver import CLEAR_COLOUR, OVERLAY_FONT_FACE, Screenshot, near, probe
from demo_harness import (DemoTestCase, driver_facts, overlay_lf_height, require_own_prefix,
                          set_registry_value)
from overlay_reader import GlyphTable, StatusReader
from profiles import (PIXEL_FORMAT_WINDOW_OPENGL, PROFILES, driver_pattern, expected,
                      expected_anisotropy, multisample_found, offered_multisample,
                      unproven_glsl_cap)
from wine_trace import TRACE_CHANNELS, TraceFacts

# The overlay font's request at the prefix's 96 dpi.
LF_HEIGHT = overlay_lf_height(96)
CLEAR_TOLERANCE = 20
# The light types in the order SPACE steps through them from the start, and whether ENTER must
# change the picture: per-vertex lighting misses the point light's highlight and the spot's
# disc, but lights the faces of a cube alike for a light infinitely far away.
LIGHTS = (("Point Lighting", True), ("Spot Lighting", True), ("Directional Lighting", False))
PIPELINES = {True: "Programmable pipeline", False: "Fixed function pipeline"}

ROW = PROFILES.get(os.environ.get("VANTOREL_PROFILE", ""))
SMOKE = os.environ.get("VANTOREL_PROFILE_SMOKE") == "1"
TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
# The start of the reason a row is skipped for, which CTest's registration looks for.
UNAVAILABLE = "profile unavailable: "
SKIP_CODE = 77


def setup_environment(row):
    """The variables that load the driver the row's set-up script fetched; raises SkipTest when
    this machine cannot have that driver."""
    if not row.setup:
        return {}
    folder = os.path.join(os.environ.get("VANTOREL_PROFILE_DRIVERS", ""), row.name)
    result = subprocess.run([os.path.join(TOOLS, row.setup), "--environment", folder],
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, timeout=120, check=False)
    said = result.stdout.decode("utf-8", "replace").strip()
    if result.returncode == SKIP_CODE:
        raise unittest.SkipTest(UNAVAILABLE + said)
    if result.returncode != 0:
        raise AssertionError("%s --environment %s failed (%d): %s" % (
            row.setup, folder, result.returncode, said))
    return dict(line.split("=", 1) for line in said.splitlines())


class Profile(GrazingViewSteps, DemoTestCase):

    @classmethod
    def setUpClass(cls):
        if ROW is None:
            raise AssertionError("VANTOREL_PROFILE names no row of profiles.py: %r"
                                 % os.environ.get("VANTOREL_PROFILE"))
        if ROW.wine_version:
            require_own_prefix("VANTOREL_PROFILE_PREFIX",
                               "the shared prefix's other tests expect Wine's default version")
            set_registry_value(r"HKCU\Software\Wine", "Version", "REG_SZ", ROW.wine_version)
        cls.environment = dict(ROW.environment, **setup_environment(ROW))
        cls.facts = None if SMOKE else driver_facts(cls.environment)

    def cube(self, shot, client):
        left, top, right, bottom = client
        cx, cy = (left + right) // 2, (top + bottom) // 2
        return shot.region(cx - 120, cy - 120, cx + 120, cy + 120)

    def assertCubeDrawn(self, shot, client, what):
        """The middle of the window, where only the cube is, shows no clear colour anywhere."""
        left, top, right, bottom = client
        cx, cy = (left + right) // 2, (top + bottom) // 2
        points = [(x, y) for x in range(cx - 60, cx + 61, 15) for y in range(cy - 60, cy + 61, 15)]
        uncovered = [p for p in points if near(shot.pixel(*p), CLEAR_COLOUR, CLEAR_TOLERANCE)]
        self.assertEqual(uncovered, [], "no cube drawn with " + what)

    def assertNothingWritten(self, run):
        self.assertEqual(run.log(), "", "the program's output is not empty")

    def test_driver_is_the_profile(self):
        if SMOKE:
            self.skipTest("smoke checks only")
        for fact, value in ROW.driver.items():
            pattern = driver_pattern(value, self.facts)
            self.assertIsNotNone(pattern.fullmatch(self.facts.get(fact, "")),
                                 "%s: %r does not match %r; the driver offers %s" % (
                                     fact, self.facts.get(fact), pattern.pattern, self.facts))
        unproven = unproven_glsl_cap(ROW, self.facts)
        if unproven:
            print("NOTE: " + unproven, file=sys.stderr)

    def test_window_status_lights_pipelines_and_exit(self):
        run = self.launch(environment=self.environment)
        window = run.wait_for_window()
        if window is None:
            code, box = probe("msgbox", 5000)
            self.fail("the main window did not appear (%s); message box: %s; output:\n%s" % (
                run.probe_failure, box.get("text") if code == 0 else "none", run.log()))
        client = run.client()
        first = self.shot_when(run, run.frame_shown, "the main window shows no frame")
        self.assertCubeDrawn(first, client, "the first frame")
        if SMOKE:
            run.key("Return")
            self.shot_when(run, lambda shot: self.cube(shot, client) != self.cube(first, client),
                           "ENTER did not change the cube")
        else:
            self.check_status_and_lights(run, client)
        run.key("Escape")
        self.assertEqual(run.wait_exit(60), 0)
        self.assertNothingWritten(run)

    def check_status_and_lights(self, run, client):
        reader = StatusReader(GlyphTable(LF_HEIGHT, ROW.font_quality), client)
        status = {
            1: "Multisample anti-aliasing: %dx" % expected(ROW.multisample,
                                                           offered_multisample(self.facts)),
            2: "Anisotropic filtering: %dx" % expected_anisotropy(ROW.anisotropy,
                                                                  self.facts),
            3: "Vertical sync: disabled",
            4: "Lighting: Point Lighting",
            5: "Programmable pipeline",
            6: "",
            7: "Press H to display help",
        }
        shot = run.screenshot_when(lambda shot: not reader.mismatches(shot, status)
                                   and reader.frame_rate(shot) is not None)
        if shot is None:
            shot = Screenshot()
            self.fail("the status block does not read what the driver offers (%s):\n%s" % (
                self.facts, "\n".join(reader.mismatches(shot, status)
                                      + ["line 0: reads %r" % reader.read(shot, 0)])))

        # Point and programmable first; then ENTER, SPACE, ENTER, SPACE, ENTER, so that each
        # light type is seen in both pipelines with one key between two states.
        shaders = True
        pictures = {}
        for number, (light, enter_changes) in enumerate(LIGHTS):
            if number > 0:
                run.key("space")
            for _ in range(2):
                state = {4: "Lighting: " + light, 5: PIPELINES[shaders]}
                shot = self.shot_when(run, lambda shot: not reader.mismatches(shot, state),
                                      "the status did not come to %s" % state)
                what = "%s, %s" % (light, PIPELINES[shaders])
                self.assertCubeDrawn(shot, client, what)
                pictures[(light, shaders)] = self.cube(shot, client)
                if len(pictures) % 2 == 1:
                    run.key("Return")
                    shaders = not shaders
            if enter_changes:
                self.assertNotEqual(pictures[(light, True)], pictures[(light, False)],
                                    "ENTER did not change the picture of the " + light)
        for shaders in (True, False):
            seen = [pictures[(light, shaders)] for light, _ in LIGHTS]
            self.assertEqual(len(set(seen)), len(LIGHTS),
                             "two light types look alike with the " + PIPELINES[shaders])

    def test_traced_run_shows_the_choices(self):
        if SMOKE:
            self.skipTest("smoke checks only")
        # A row may trace on another row's driver; the colour map's level is then that row's.
        driver = PROFILES[ROW.traced_on] if ROW.traced_on else ROW
        environment = dict(self.environment, **driver.environment)
        facts = driver_facts(environment) if ROW.traced_on else self.facts
        run = self.launch(environment=dict(environment, WINEDEBUG=TRACE_CHANNELS))
        self.assertIsNotNone(run.wait_for_window(), "the main window did not appear; output:\n"
                             + run.log()[-4000:])
        run.key("Escape")
        self.assertEqual(run.wait_exit(60), 0)
        trace = TraceFacts(run.log())

        # The hidden window of the multisample search asks for its own single-buffered format;
        # the main window asks for an ordinary one only when the search found none, which is
        # what the probe saw of the same driver on the same display.
        self.assertEqual(trace.other_requests, [PIXEL_FORMAT_WINDOW_OPENGL])
        found = multisample_found(facts)
        self.assertEqual(trace.main_requests, [] if found else [ROW.main_pixel_format_flags],
                         "the main window's ordinary pixel format request (dwFlags), the probe "
                         "having found %s multisample format" % ("a" if found else "no"))
        self.assertEqual(trace.font_quality(OVERLAY_FONT_FACE), {ROW.font_quality},
                         "the overlay font's quality")

        # The colour map gets the anisotropy level the status shows, and no call at all at 1.
        level = expected_anisotropy(driver.anisotropy, facts)
        self.assertEqual(trace.colour_maps, 1, "one mipmapped texture, the colour map")
        self.assertEqual(trace.colour_map_anisotropy, level if level > 1 else None,
                         "the colour map's anisotropy parameter")

    def test_grazing_view_keeps_drawing_at_the_rows_level(self):
        """e2e.grazing_view's full-screen view, in which llvmpipe spun for ever above 1x."""
        if SMOKE or not ROW.grazing_view:
            self.skipTest("smoke checks only" if SMOKE else "the row does not ask for it")
        run = self.start_full_screen(self.environment)
        state = self.put_into_the_view(run)
        self.assertEqual(state_field(state, "maxAnisotropy"),
                         expected_anisotropy(ROW.anisotropy, self.facts), state)
        self.drawing(run, "in the reported view")
        self.assertEqual(state_field(self.read_state(run), "modelHeading"), HEADING,
                         "the frames drawn were not of that view")
        self.end_with_escape(run)


if __name__ == "__main__":
    unittest.main()
