"""Takes the README's screenshots from a real run of vantorel-demo.exe: the three light types in
both pipelines and the help block, then a montage of them. Run through tools/make-screenshots,
which builds the program and provides the virtual display."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from demo_harness import DemoRun, Screenshot  # noqa: E402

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


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    run = DemoRun()
    try:
        run.start()
        if not run.wait_for_window():
            print("make-screenshots: the demo showed no window:\n" + run.log(), file=sys.stderr)
            return 1
        run.settle(2.0)
        left, top, right, bottom = run.client()
        centre = ((left + right) // 2, (top + bottom) // 2)
        # A slight turn shows three faces of the cube, so both the highlights and the shading of
        # the faces at an angle compare.
        run.drag(3, centre, (centre[0] + 70, centre[1] + 50))
        paths = []
        for name, keys in PICTURES:
            run.key(*keys)
            run.settle(1.5)  # long enough for the frame-rate line to settle
            path = os.path.join(out_dir, name + ".png")
            crop(Screenshot(), run.client(), path)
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
