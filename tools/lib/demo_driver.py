"""Runs the real vantorel-demo.exe under Wine on a test session's display, drives it with xdotool,
and looks at it through screenshots of the display and win-probe.exe on the Win32 side. The
end-to-end tests and tools/make-screenshots both drive the program through it.

The paths come from the environment that CTest (or tools/make-screenshots) sets:
VANTOREL_DEMO_EXE, VANTOREL_DATA_DIR, VANTOREL_WINE_RUN (the build tree's Wine runner) and
VANTOREL_WIN_PROBE.
"""
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

DEMO_EXE = os.environ.get("VANTOREL_DEMO_EXE", "")
DATA_DIR = os.environ.get("VANTOREL_DATA_DIR", "")
WINE_RUN = os.environ.get("VANTOREL_WINE_RUN", "")
WIN_PROBE = os.environ.get("VANTOREL_WIN_PROBE", "")

MAIN_CLASS = "GL2WindowClass"
SCREEN = (1366, 768)
CLEAR_COLOUR = (77, 128, 230)  # (0.3, 0.5, 0.9)

EXPECTED_LOOK_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                    "common", "expected_overlay_look.h")


def read_overlay_look(path=EXPECTED_LOOK_HEADER):
    """The overlay's font face, point size and colour (0 to 255 a channel) as the tests expect
    them: the tests' own statement of the look, apart from the program's header, so that a
    change of the program's look shows."""
    with open(path, encoding="utf-8") as handle:
        text = handle.read()

    def value(name, pattern):
        found = re.search(r"\b%s\b[^=]*=\s*%s\s*;" % (name, pattern), text)
        if not found:
            raise ValueError("%s: no %s" % (path, name))
        return found.groups()

    face, = value("FONT_FACE", r'"([^"]*)"')
    size, = value("FONT_POINT_SIZE", r"(\d+)")
    number = r"\s*([0-9.]+)f?\s*"
    colour = value("TEXT_RGB", r"\{%s\}" % ",".join([number] * 3))
    return face, int(size), tuple(round(float(c) * 255) for c in colour)


OVERLAY_FONT_FACE, OVERLAY_FONT_POINT_SIZE, OVERLAY_COLOUR = read_overlay_look()

# How long any wait for the program polls before it gives up. Nothing here is expected to take
# long; the limit is for a machine whose two processors are loaded several times over, where the
# main window once took longer than the half minute the tests used to allow.
WAIT_SECONDS = 180
POLL_SECONDS = 0.1
# Screenshots are polled less often: reading and scanning one costs processor time that a loaded
# machine would take from the demo.
SCREENSHOT_POLL_SECONDS = 0.3


def wait_for(condition, seconds=WAIT_SECONDS, interval=POLL_SECONDS):
    """Polls condition() until it returns a true value, and returns that value; None when the
    time runs out first."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)


def unescape(text):
    out = []
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            out.append({"n": "\n", "r": "\r", "\\": "\\"}.get(text[i + 1], text[i + 1]))
            i += 2
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def probe(*args, timeout=WAIT_SECONDS + 60, environment=None):
    """Runs win-probe.exe, with `environment` added to its environment; returns (exit code, its
    key=value lines as a dict). The probe's own waits take milliseconds as an argument and end
    before `timeout`. The probe always prints its exit status last, so a run that printed
    nothing was one Wine did not start, and the runner starts it once more."""
    result = subprocess.run([WINE_RUN, "--again-if-unstarted", WIN_PROBE] + [str(a) for a in args],
                            env=dict(os.environ, **(environment or {})),
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, timeout=timeout, check=False)
    values = {}
    for line in result.stdout.decode("latin-1").splitlines():
        key, sep, value = line.strip("\r").partition("=")
        if sep:
            values[key] = unescape(value)
    returncode = result.returncode
    stderr = result.stderr.decode("latin-1").strip()
    # NOTE: Wine gives a process killed from Linux the exit code 0, so a probe that ended with 0
    # has run to its end only if its last word says so.
    if returncode == 0 and values.get("exit") != "0":
        returncode = 1
        stderr = (stderr + "\n" if stderr else "") + "win-probe ended without its exit=0 line"
    if returncode != 0:
        # What Wine or the probe said, for the message of a test that fails on it.
        values.setdefault("stderr", stderr)
    return returncode, values


def rect(text):
    return tuple(int(v) for v in text.split(","))


def read_ppm(data):
    """Width, height and the RGB bytes of a binary PPM."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    position += 1
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position:position + width * height * 3]


def x_image(window):
    """An X window's contents, read with ImageMagick's import, as read_ppm gives them."""
    return read_ppm(subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   check=True, timeout=60).stdout)


# Whether each display's root window can be read (by DISPLAY), once known. Xwayland's cannot: it
# holds no picture of its own, each top-level window being a surface of the Wayland compositor's,
# and GetImage on it fails (BadMatch; import says "Resource temporarily unavailable"), while each
# window's own contents can be read.
_root_readable = {}


def top_level_windows():
    """The root window's children, the lowest first, each as (id, left, top, width, height) on
    the screen."""
    listing = subprocess.run(["xwininfo", "-root", "-children"], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, check=True, timeout=60).stdout.decode()
    # xwininfo lists the children the highest first: "0xID NAME: (CLASS)  WxH+X+Y  +LEFT+TOP".
    found = re.findall(r"^\s+(0x[0-9a-f]+)\s.*\s(\d+)x(\d+)\+-?\d+\+-?\d+"
                       r"\s+\+(-?\d+)\+(-?\d+)\s*$", listing, re.MULTILINE)
    return [(window, int(left), int(top), int(width), int(height))
            for window, width, height, left, top in reversed(found)]


def paste(screen, left, top, width, height, pixels):
    """Puts an image of `width` x `height` RGB `pixels` into the screen's bytes at left, top,
    clipped to the screen."""
    for y in range(max(0, -top), min(height, SCREEN[1] - top)):
        x0, x1 = max(0, -left), min(width, SCREEN[0] - left)
        if x1 <= x0:
            break
        start = ((top + y) * SCREEN[0] + left + x0) * 3
        screen[start:start + (x1 - x0) * 3] = pixels[(y * width + x0) * 3:(y * width + x1) * 3]


def stacked_windows_image():
    """The screen as its top-level windows paint it, each read on its own and put at its place,
    the lowest first, black where none is: what a screen whose root window cannot be read
    shows. A window that cannot be read (unmapped, or input only) paints nothing."""
    screen = bytearray(SCREEN[0] * SCREEN[1] * 3)
    for window, left, top, width, height in top_level_windows():
        # Managers keep small helper windows off the screen or a pixel large.
        if (width <= 1 and height <= 1) or left >= SCREEN[0] or top >= SCREEN[1] \
                or left + width <= 0 or top + height <= 0:
            continue
        try:
            read_width, read_height, pixels = x_image(window)
        except subprocess.CalledProcessError:
            continue
        paste(screen, left, top, read_width, read_height, pixels)
    return SCREEN[0], SCREEN[1], bytes(screen)


def screen_image():
    """The whole screen as read_ppm gives it: the root window's contents, or where the display's
    root window cannot be read (Xwayland's), its top-level windows put together."""
    display = os.environ.get("DISPLAY", "")
    # A root not known yet is tried twice before it counts as unreadable, so that one read that
    # fails on a display whose root can be read never turns it into the windows' picture.
    for attempt in (1, 2):
        if not _root_readable.get(display, True):
            break
        try:
            image = x_image("root")
        except subprocess.CalledProcessError:
            # A root that has been read once is readable: its failure is the caller's.
            if display in _root_readable:
                raise
            if attempt == 2:
                _root_readable[display] = False
        else:
            _root_readable[display] = True
            return image
    return stacked_windows_image()


class Screenshot:
    """The whole virtual screen, read with ImageMagick's import as a binary PPM (see
    screen_image).

    With `window` (an X window's id), the screen as that window alone paints it: its own
    contents put at its place on the screen, black around them. That is what the program drew,
    whatever a compositing manager then shows of it. Raises CalledProcessError while the window
    cannot be read (not mapped)."""

    def __init__(self, window=None):
        if window is None:
            self.width, self.height, self.pixels = screen_image()
            return
        geometry = subprocess.run(["xwininfo", "-id", window], stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, check=True, timeout=60)
        place = dict(re.findall(r"Absolute upper-left ([XY]):\s+(-?\d+)",
                                geometry.stdout.decode()))
        left, top = int(place["X"]), int(place["Y"])
        width, height, pixels = x_image(window)
        self.width, self.height = SCREEN
        screen = bytearray(self.width * self.height * 3)
        paste(screen, left, top, width, height, pixels)
        self.pixels = bytes(screen)

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])

    def region(self, left, top, right, bottom):
        """The pixels of a rectangle, row by row, as bytes (for comparing two screenshots)."""
        rows = []
        for y in range(top, bottom):
            start = (y * self.width + left) * 3
            rows.append(self.pixels[start:start + (right - left) * 3])
        return b"".join(rows)


def is_overlay_text(colour, overlay=None):
    """Whether a pixel belongs to the overlay text's strokes. Their edges are blended with what
    lies under them, so a channel the text has at full strength may fall by 55 levels, one it
    has less of may rise by 90."""
    return all(abs(c - o) <= (55 if o == 255 else 90)
               for c, o in zip(colour, overlay or OVERLAY_COLOUR))


def near(colour, expected, tolerance=3):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, expected))


def help_shown(shot, client):
    """Whether the help block is on the screen: its last lines reach rows that the eight lines
    of the status block never do, at the left edge where the cube never is."""
    left, top, _, _ = client
    return any(is_overlay_text(shot.pixel(x, y)) for y in range(top + 150, top + 200)
               for x in range(left + 1, left + 100))


class DemoRun:
    """One run of the demo in a working directory of its own (a copy of data/, which a test may
    change before start()). Everything it starts ends in stop()."""

    def __init__(self, prepare=None, exe=None, workdir=None, environment=None):
        """Runs `exe` (the built demo by default) in `workdir`, or in a fresh copy of data/, with
        `environment` added to the program's environment; a variable given as None is left out."""
        self.directory = tempfile.mkdtemp(prefix="vantorel-e2e-")
        self.exe = exe or DEMO_EXE
        self.environment = {name: value for name, value in
                            dict(os.environ, **(environment or {})).items() if value is not None}
        self.workdir = workdir or os.path.join(self.directory, "data")
        if not workdir:
            shutil.copytree(DATA_DIR, self.workdir)
        if prepare:
            prepare(self.workdir)
        self.process = None
        self.output = None
        self.window = None
        self.probe_failure = ""
        # An X window whose own contents stand for the screen in screenshot_when and sync.
        self.picture_window = None

    def start(self):
        self.output = open(os.path.join(self.directory, "output.txt"), "wb")
        self.process = subprocess.Popen([WINE_RUN, self.exe], cwd=self.workdir,
                                        env=self.environment, stdin=subprocess.DEVNULL,
                                        stdout=self.output, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        return self

    def wait_for_window(self, seconds=WAIT_SECONDS):
        """The main window's properties once it is shown; None when it is not within `seconds`
        or the program ended. A probe that gives up early (on a loaded machine Wine has been seen
        to fail a start) is run again for the time that is left."""
        deadline = time.monotonic() + seconds
        while True:
            left_ms = max(1, int((deadline - time.monotonic()) * 1000))
            code, values = probe("window", MAIN_CLASS, left_ms)
            if code == 0:
                self.window = values
                return values
            self.probe_failure = "win-probe exit %d: %s" % (code, values.get("stderr", ""))
            if time.monotonic() >= deadline or not self.running():
                return None
            time.sleep(POLL_SECONDS)

    def screenshot_when(self, condition, seconds=WAIT_SECONDS):
        """The first screenshot for which condition(screenshot) holds; None if none does in time."""
        def attempt():
            try:
                shot = self.screenshot()
            except subprocess.CalledProcessError:
                return None  # the window read in its place is not mapped now
            return shot if condition(shot) else None
        return wait_for(attempt, seconds, SCREENSHOT_POLL_SECONDS)

    def screenshot(self):
        """The screen, or with `picture_window` set the screen as that X window paints it."""
        return Screenshot(self.picture_window)

    def frame_shown(self, shot):
        """Whether the client area holds a frame of the demo: the clear colour in the corners
        the text does not reach, and the status or help text at the top left."""
        left, top, right, bottom = self.client()
        return (near(shot.pixel(right - 3, top + 2), CLEAR_COLOUR)
                and near(shot.pixel(right - 3, bottom - 3), CLEAR_COLOUR)
                and any(is_overlay_text(shot.pixel(x, y)) for y in range(top + 1, top + 20)
                        for x in range(left + 1, left + 80)))

    def client(self):
        """The client area in screen coordinates: left, top, right, bottom."""
        return rect(self.window["client"])

    def refresh_window(self):
        code, values = probe("window", MAIN_CLASS, 5000)
        if code == 0:
            self.window = values
        return values if code == 0 else None

    def window_when(self, condition, seconds=WAIT_SECONDS):
        """The main window's properties once condition(properties) holds; None if not in time."""
        def attempt():
            values = self.refresh_window()
            return values if values and condition(values) else None
        return wait_for(attempt, seconds)

    def key(self, *keys):
        """Types `keys` into the demo. Without a window manager X sends keys to the window under
        the pointer, so the pointer goes to the middle of the client area first."""
        left, top, right, bottom = self.client()
        subprocess.run(["xdotool", "mousemove", str((left + right) // 2), str((top + bottom) // 2),
                        "key", "--delay", "80"] + list(keys), check=True, timeout=60)

    def drag(self, button, start, end, steps=8, sync=True):
        """Presses `button` at `start`, moves to `end` in `steps` and releases it there; returns
        once a frame drawn after the release is on the screen (see sync), or with `sync` false
        at once, with None."""
        x0, y0 = start
        x1, y1 = end
        command = ["xdotool", "mousemove", str(x0), str(y0), "mousedown", str(button)]
        for step in range(1, steps + 1):
            command += ["mousemove", str(x0 + (x1 - x0) * step // steps),
                        str(y0 + (y1 - y0) * step // steps)]
        command += ["mouseup", str(button)]
        subprocess.run(command, check=True, timeout=60)
        return self.sync() if sync else None

    def sync(self):
        """Returns a screenshot of a frame drawn after all input sent so far, or None if the demo
        does not get there in time. X delivers input in order, so H typed twice behind that input
        is handled after it: once the help has shown and gone again, every earlier event is in
        the picture. Expects the help block hidden."""
        client = self.client()
        self.key("h")
        if not self.screenshot_when(lambda shot: help_shown(shot, client)):
            return None
        self.key("h")
        return self.screenshot_when(lambda shot: not help_shown(shot, client)
                                    and self.frame_shown(shot))

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout=WAIT_SECONDS):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def log(self):
        if self.output:
            self.output.flush()
        path = os.path.join(self.directory, "output.txt")
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as handle:
            return handle.read().decode("latin-1")

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            probe("close", MAIN_CLASS)
            if self.wait_exit(30) is None:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait(timeout=30)
        if self.output:
            self.output.close()
        shutil.rmtree(self.directory, ignore_errors=True)
