"""Takes the README's screenshots from a real run of vantorel-demo.exe: the three light types in
both pipelines and the help block, then a montage of them. Run through tools/make-screenshots,
which builds the program, provides the virtual display and puts tools/lib on the module path."""

import os
import subprocess
import sys
import time

from demo_driver import DemoRun, help_shown

# The frame-rate line shows the frames of the last whole second the demo counted. Three seconds
# after a state is first drawn, that second lies wholly inside the state, even at a few frames a
# second, so the line shows the state's own rate (and never the 0 of the first second).
FRAME_RATE_SECONDS = 3.0

# Key presses from the start state (point light, shaders) to each picture, in order.
PICTURES = [
    ("directional-shaders", ["BackSpace"]),
    ("directional-fixed", ["Return"]),
    ("point-shaders", ["Return", "space"]),
    ("point-fixed", ["Return"]),
    ("spot-shaders", ["Return", "space"]),
    ("spot-fixed", ["Return"]),
    ("help", ["Return", "h"]),
]


def crop(shot, client, path):
    left, top, right, bottom = client
    shot.save(path + ".full.png")
    subprocess.run(["convert", path + ".full.png", "-crop",
                    "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", path],
                   check=True)
    os.unlink(path + ".full.png")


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


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    run = DemoRun()
    try:
        run.start()
        if not run.wait_for_window() or not run.screenshot_when(run.frame_shown):
            print("make-screenshots: the demo showed no frame:\n" + run.log(), file=sys.stderr)
            return 1
        left, top, right, bottom = run.client()
        centre = ((left + right) // 2, (top + bottom) // 2)
        # A slight turn shows three faces of the cube, so both the highlights and the shading of
        # the faces at an angle compare.
        run.drag(3, centre, (centre[0] + 70, centre[1] + 50))
        paths = []
        for name, keys in PICTURES:
            run.key(*keys)
            shot = picture(run, name)
            if shot is None:
                print("make-screenshots: no frame for %s:\n%s" % (name, run.log()), file=sys.stderr)
                return 1
            path = os.path.join(out_dir, name + ".png")
            crop(shot, run.client(), path)
            paths.append(path)
            print("make-screenshots: " + path)
        montage = os.path.join(out_dir, "montage.png")
        subprocess.run(["montage"] + paths + ["-tile", "2x", "-geometry", "+4+4",
                                              "-background", "#202020", montage], check=True)
        print("make-screenshots: " + montage)
        run.key("Escape")
        return 0 if run.wait_exit(30) == 0 else 1
    finally:
        run.stop()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
