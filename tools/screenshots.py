"""Takes the screenshots of the README and docs/lighting.md from a real run of vantorel-demo.exe:
the three light types in both pipelines (the point light close up, the others in the start view),
the difference of each pair amplified, and the help block, then a montage of them; prints how
much each pair differs over the cube and fails when the pictures do not show what
docs/lighting.md says they show. Run through tools/make-screenshots, which
builds the program, provides the virtual display and puts tools/lib on the module path."""

import os
import subprocess
import sys
import time

from demo_driver import DemoRun, help_shown
from picture_diff import AMPLIFY, PNG_WITHOUT_TIMES, VISIBLE_LEVELS, Difference, Picture

# The frame-rate line shows the frames of the last whole second the demo counted. Three seconds
# after a state is first drawn, that second lies wholly inside the state, even at a few frames a
# second, so the line shows the state's own rate (and never the 0 of the first second).
FRAME_RATE_SECONDS = 3.0

LIGHTS = ["directional", "point", "spot"]
# The montage's labels, in a font that tools/install-deps installs.
LABEL_FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
# A middle drag down dollies the camera in: this one takes it to the nearest it comes, where the
# point light at the eye is close to the front face and lights its middle far more than its
# corners.
CLOSE_UP = (2, 100)
# Key presses, and then a dolly drag or none, from the start state (point light, shaders) to each
# picture, in order. The point light is seen close up, the others in the start view.
PICTURES = [
    ("directional-shaders", ["BackSpace"], None),
    ("directional-fixed", ["Return"], None),
    ("spot-shaders", ["Return", "BackSpace"], None),
    ("spot-fixed", ["Return"], None),
    ("point-shaders", ["Return", "BackSpace"], CLOSE_UP),
    ("point-fixed", ["Return"], None),
    ("help", ["Return", "h"], None),
]
# How the montage's labels name the views that are not the start view.
VIEWS = {"point": "close up"}

# What docs/lighting.md says of each pair. Head on, a flat face is lit alike at every point
# by a directional light under OpenGL's default viewer at infinity, so its vertices already have
# all of it; the point light's highlight and the spot light's disc fall between the vertices.
LEAST_VISIBLE_PIXELS = {"point": 20000, "spot": 20000}
SAME_PIXEL_FOR_PIXEL = ["directional"]


def light_title(light):
    view = VIEWS.get(light)
    return light.capitalize() + " light" + (" " + view if view else "")


def settled_status(run):
    """A screenshot of the status block once the frame-rate line counts only the state that the
    keys sent so far selected; None if the demo stops answering."""
    if run.sync() is None:
        return None
    time.sleep(FRAME_RATE_SECONDS)
    return run.sync()


def picture(run, name):
    if name == "help":
        client = run.client()
        return run.screenshot_when(lambda shot: help_shown(shot, client))
    return settled_status(run)


def take_pictures(run, out_dir):
    """The pictures by name, each saved as NAME.png; None when the demo does not draw one."""
    pictures = {}
    for name, keys, dolly in PICTURES:
        run.key(*keys)
        if dolly is not None:
            button, distance = dolly
            left, top, right, bottom = run.client()
            centre = ((left + right) // 2, (top + bottom) // 2)
            run.drag(button, centre, (centre[0], centre[1] + distance))
        shot = picture(run, name)
        if shot is None:
            print("make-screenshots: no frame for %s:\n%s" % (name, run.log()), file=sys.stderr)
            return None
        pictures[name] = Picture.of_client(shot, run.client())
        path = os.path.join(out_dir, name + ".png")
        pictures[name].save(path)
        print("make-screenshots: " + path)
    return pictures


def compare_pairs(pictures, out_dir):
    """Saves each light's difference picture; returns the paths, their montage labels and the
    failed checks."""
    paths = []
    labels = []
    failures = []
    for light in LIGHTS:
        difference = Difference(pictures[light + "-shaders"], pictures[light + "-fixed"])
        path = os.path.join(out_dir, light + "-difference.png")
        difference.picture.save(path)
        paths.append(path)
        labels.append("%s: difference \u00d7 %d, %s pixels over %d levels"
                      % (light_title(light), AMPLIFY, "{:,}".format(difference.visible),
                         VISIBLE_LEVELS))
        print("make-screenshots: %s light: %s" % (light, difference.summary()))
        least = LEAST_VISIBLE_PIXELS.get(light)
        if least is not None and difference.visible < least:
            failures.append("%s light: %d pixels of the cube differ by more than %d levels, "
                            "fewer than %d" % (light, difference.visible, VISIBLE_LEVELS, least))
        if light in SAME_PIXEL_FOR_PIXEL and difference.differing != 0:
            failures.append("%s light: %d pixels of the cube differ, none should"
                            % (light, difference.differing))
        if difference.cube_pixels == 0:
            failures.append("%s light: no cube at the centre of the picture" % light)
    return paths, labels, failures


def leave_out_lowest_processor():
    """Runs what this process starts on every processor it may use but the lowest, when it may
    use more than one. The demo pins its main thread to the lowest processor of its mask, and the
    machine's lowest is where every other pinned program lands, so there its frame rate would be
    theirs to decide."""
    available = sorted(os.sched_getaffinity(0))
    if len(available) > 1:
        os.sched_setaffinity(0, available[1:])


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    leave_out_lowest_processor()
    run = DemoRun()
    try:
        run.start()
        if not run.wait_for_window() or not run.screenshot_when(run.frame_shown):
            print("make-screenshots: the demo showed no frame:\n" + run.log(), file=sys.stderr)
            return 1
        pictures = take_pictures(run, out_dir)
        if pictures is None:
            return 1
        run.key("Escape")
        if run.wait_exit(30) != 0:
            print("make-screenshots: the demo did not exit with 0:\n" + run.log(),
                  file=sys.stderr)
            return 1
    finally:
        run.stop()

    differences, difference_labels, failures = compare_pairs(pictures, out_dir)
    # Columns: the three lights. Rows: per fragment, fixed function, the difference; then the
    # key help. Each picture is labelled with what it shows.
    tiles = []
    for kind, pipeline in (("shaders", "per fragment"), ("fixed", "fixed function")):
        tiles += [("%s, %s" % (light_title(light), pipeline),
                   os.path.join(out_dir, light + "-" + kind + ".png")) for light in LIGHTS]
    tiles += list(zip(difference_labels, differences))
    tiles.append(("Key help (H)", os.path.join(out_dir, "help.png")))
    montage = os.path.join(out_dir, "montage.png")
    command = ["montage"]
    if os.path.exists(LABEL_FONT):
        command += ["-font", LABEL_FONT]
    command += ["-pointsize", "20", "-fill", "#e0e0e0", "-background", "#202020"]
    for label, path in tiles:
        command += ["-label", label, path]
    command += ["-tile", "%dx" % len(LIGHTS), "-geometry", "+4+4"] + PNG_WITHOUT_TIMES
    subprocess.run(command + [montage], check=True)
    print("make-screenshots: " + montage)
    print("make-screenshots: difference pictures amplified %d times" % AMPLIFY)
    # The frame rates in the pictures are as high as the rest of the machine lets them be.
    print("make-screenshots: load average %.1f %.1f %.1f on %d processors"
          % (os.getloadavg() + (os.cpu_count(),)))
    for failure in failures:
        print("make-screenshots: FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
