"""The demo on a desktop: under the window manager that tools/test-session started on the display
(VANTOREL_WINDOW_MANAGER names it), it starts, draws, takes its keys and drags, goes to full screen
and back with the mouse still working, gives way to another window in full screen and comes back
in full screen, survives ALT+ENTER typed the moment it is restored, closes from the manager's close
button, and ends with exit code 0 on ESC.
"""

import functools
import itertools
import os
import re
import subprocess
import time
import unittest

from demo_driver import (CLEAR_COLOUR, SCREEN, SCREENSHOT_POLL_SECONDS, WAIT_SECONDS, Screenshot,
                         help_shown, near, probe, rect, wait_for)
from demo_harness import THIEF_CLASS, DemoTestCase, processor_seconds

# What each manager calls itself on the root window. GNOME's Wayland session (mutter-wayland) is
# mutter as the Wayland compositor, and the X window manager of its Xwayland too.
MANAGER_NAMES = {"openbox": "Openbox", "metacity": "Metacity", "mutter": "Mutter",
                 "mutter-wayland": "Mutter"}
# The sessions whose manager is mutter, in X11 mode or as the Wayland compositor.
MUTTER_SESSIONS = ("mutter", "mutter-wayland")
FULL_FRAME = "0,0,%d,%d" % SCREEN


def x_output(*command):
    return subprocess.run(list(command), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, check=False, timeout=60).stdout.decode()


def running_manager():
    """The name the display's window manager gives itself, or None without one."""
    check = re.search(r"window id # (0x[0-9a-f]+)",
                      x_output("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
    if not check:
        return None
    name = re.search(r'= "([^"]*)"', x_output("xprop", "-id", check.group(1), "_NET_WM_NAME"))
    return name.group(1) if name else None


def demo_x_window():
    """The X window of the demo's main window (the client the manager frames)."""
    found = x_output("xdotool", "search", "--name", "^Vantorel Demo$").split()
    return found[-1] if found else None


def wm_state(window):
    """The manager's WM_STATE of an X window: "Normal", "Iconic", or None when it has none (not
    managed)."""
    found = re.search(r"window state: (\w+)", x_output("xprop", "-id", window, "WM_STATE"))
    return found.group(1) if found else None


def frame_extents(window):
    """The manager's frame around an X window: left, right, top, bottom."""
    found = re.search(r"= (\d+), (\d+), (\d+), (\d+)",
                      x_output("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
    return tuple(int(v) for v in found.groups()) if found else (0, 0, 0, 0)


def viewable(window):
    return "IsViewable" in x_output("xwininfo", "-id", window)


def hidden(window):
    """Whether the manager marks an X window hidden (_NET_WM_STATE_HIDDEN: minimised)."""
    return "_NET_WM_STATE_HIDDEN" in x_output("xprop", "-id", window, "_NET_WM_STATE")


def xdotool(*arguments):
    subprocess.run(["xdotool"] + list(arguments), stdin=subprocess.DEVNULL, check=True,
                   timeout=60)


@functools.lru_cache(maxsize=None)
def wine_major():
    """The major version of the Wine that runs the demo, or None when it does not say."""
    found = re.match(r"wine-(\d+)", x_output("wine", "--version"))
    return int(found.group(1)) if found else None


def under_wine_from(major):
    """Whether the demo runs under Wine `major` or later."""
    found = wine_major()
    return found is not None and found >= major


# NOTE: Wine 10 (10.0) ignores the manager's WM_TAKE_FOCUS when it comes, with the restore, while
# the window's style still has WS_MINIMIZE (it arrives in the same batch of X events as the map,
# before Wine applies the restore), and for a managed window it never asks X for the focus on its
# own: the window it has just restored and made active holds no keyboard focus until the manager
# offers the focus again, which it does when the user clicks it or activates it once more. Wine 8
# takes the first offer. The program cannot ask for it: on the Win32 side its window is active
# and focused already, and Wine 10's X driver has no way to ask the manager for the activation.
FIRST_FOCUS_OFFER_IGNORED_FROM_WINE = 10


# NOTE: under Wine 10 with openbox the program asks for the right places, but the manager's answer
# to an older request of the window (its restore, its framed place before full screen, a return)
# often comes after Wine's next request, and Wine 10 takes that answer over its own request
# (WINEDEBUG=+x11drv: "mismatch config", then "config changed"). Wine 10 puts the framed window's
# X window around its own 2-pixel client edge after some changes and inside it after others, and
# openbox gives back the place it saw: a return from full screen ends a few pixels off its place
# (2 up and left, in most runs of the module) or at its place but as large as the screen (one
# return in a few runs beside a load), and an entry that follows a restore or a return, while
# the manager's answer to it can still be on its way, can leave the full-screen window at the
# windowed place (one entry in a few runs beside a load, the window settled at its place before
# it). Wine 8 keeps the X window around the edge every time and passes. What that race decides is
# left out there, and only that: a return's place and size (a return is held to the windowed
# form, as under mutter 48, see place_held) and the place of an entry that follows a restore or
# a return (held to the full-screen form, its picture not looked for, see entry_place_held).
# Every other check runs: the first entry's place and picture, the minimise for another Wine
# window and for a Linux program's window, none for the program's own switch, the restores into
# full screen, the drags, and the picture after each return.
MANAGER_ANSWERS_TAKEN_LATE_FROM_WINE = 10


def under_late_answers():
    """Whether the manager's late answers can win over Wine's own requests (see
    MANAGER_ANSWERS_TAKEN_LATE_FROM_WINE)."""
    return (os.environ.get("VANTOREL_WINDOW_MANAGER") == "openbox"
            and under_wine_from(MANAGER_ANSWERS_TAKEN_LATE_FROM_WINE))


# What the minimised demo may use of the processor (a floor: it waits for messages and uses none
# of its own), over a measurement of a few seconds.
MINIMISED_PROCESSORS = 0.02
MINIMISED_MEASURE_SECONDS = 3.0


# NOTE: in GNOME's Wayland session mutter 43 draws the frames of X windows itself and takes the
# clicks on them from its own seat, not from Xwayland. A headless compositor's seat has no
# pointer, and XTEST moves only Xwayland's, so no click sent here reaches the title bar's close
# button: xmessage's stays open as the demo does, while under mutter's X11 mode the same click
# closes both. The request the button makes of the window (WM_DELETE_WINDOW) is the one mutter
# sends in X11 mode, where the case runs. From mutter 44 the frames are drawn by a process of
# mutter's own (mutter-x11-frames), an X client of Xwayland, which XTEST's clicks reach: under
# mutter 48 the case runs in the Wayland session too, and passes.
FRAMES_TAKE_CLICKS_FROM_THE_SEAT_BEFORE_MUTTER = 44


def restore(run, window, *options):
    """Activates the demo's X window through the manager, as a click on its task bar entry does,
    which restores it when it is minimised. Under a Wine that ignores the first offer of the focus
    to a window it has not yet restored (see FIRST_FOCUS_OFFER_IGNORED_FROM_WINE) the restore is
    awaited and a second activation, as the user's click into the window, follows it: the keys
    typed next reach the window there too."""
    xdotool("windowactivate", *options, window)
    if under_wine_from(FIRST_FOCUS_OFFER_IGNORED_FROM_WINE):
        if run.window_when(lambda w: w["iconic"] == "0") is None:
            raise AssertionError("the manager's activation did not restore the demo")
        xdotool("windowactivate", *options, window)


def active_window():
    """The X window the manager names active (_NET_ACTIVE_WINDOW), as xdotool names windows, or
    None when it names none."""
    found = re.search(r"window id # (0x[0-9a-f]+)",
                      x_output("xprop", "-root", "_NET_ACTIVE_WINDOW"))
    return str(int(found.group(1), 16)) if found and int(found.group(1), 16) else None


def focused_window():
    """The X window that has the keyboard focus, as xdotool names windows."""
    return x_output("xdotool", "getwindowfocus").strip()


@functools.lru_cache(maxsize=None)
def mutter_major():
    """The major version of the mutter on the path, or None when there is none."""
    try:
        found = re.match(r"mutter (\d+)", x_output("mutter", "--version"))
    except FileNotFoundError:
        return None
    return int(found.group(1)) if found else None


def under_mutter_from(major):
    """Whether the display's manager is mutter, in version `major` or later."""
    found = mutter_major()
    return (os.environ.get("VANTOREL_WINDOW_MANAGER") in MUTTER_SESSIONS and found is not None
            and found >= major)


# NOTE: under mutter 48 (Debian 13's) the demo's window can be left with no keyboard focus at all,
# neither its own nor another window's: mutter's own no-focus window holds it and
# _NET_ACTIVE_WINDOW is none, until the user clicks the window or activates it from the task
# bar. Leaving full screen, mutter 48 puts the frame back around the window, moves the X focus to
# its no-focus window and never offers it back with WM_TAKE_FOCUS: every return, under Wine 10
# and Wine 8 alike (under mutter 43 it offers the focus back each time, under either Wine). And
# right after the first map it marks the window Iconic for a moment and Normal again; Wine 10
# minimises and restores the Win32 window for that, and the WM_TAKE_FOCUS that comes with the
# Normal arrives before Wine has applied the restore, so Wine refuses it as it does for any
# minimised window (most starts). On the Win32 side the window stays focused, and Wine's X
# driver asks the manager for no activation, so the program has nothing to ask for. Where the
# focus goes before the window has drawn at its new size, Wine deactivates it, and an inactive
# demo draws nothing, so its windowed place can hold no new frame until the user comes back. The
# tests do what the user has to: an activation through the manager, once the place and the states
# they check have been read, before they look for a frame or type.
# GNOME's Wayland session on mutter 48 does the same at every return, naming its own window
# active (_NET_ACTIVE_WINDOW 0x200003, which then holds the X focus): the first ALT+ENTER enters
# full screen, the second returns, and the keys after it go to mutter's window. It is mutter's
# answer to a frame put back, not the program's: a plain Wine window put through the same style
# switch (ALT+ENTER's WM_SYSCHAR swallowed, so no menu loop) lost the focus at every return too
# (2 of 2 runs), and so did xmessage when a raw X client toggled its _NET_WM_STATE_FULLSCREEN and
# took its _MOTIF_WM_HINTS decorations off and on with it, as Wine does for the style, under
# mutter 48 in both modes; with its decorations left alone it kept the focus, as every window
# does under mutter 43. In the Wayland session a click sent through XTEST gives no focus back
# either (mutter takes its click-to-focus from its seat, not from Xwayland); the user's own click
# does.
FOCUS_LEFT_FROM_MUTTER = 48


def give_back_the_keyboard(window):
    """Under a mutter that can leave the demo without the focus (see FOCUS_LEFT_FROM_MUTTER),
    activates the demo's X window through the manager, as the user's click into it, when the
    keyboard focus is not in it, and waits until it is."""
    if not under_mutter_from(FOCUS_LEFT_FROM_MUTTER):
        return
    if focused_window() == window:
        return
    xdotool("windowactivate", window)
    if not wait_for(lambda: focused_window() == window):
        raise AssertionError("the manager's activation did not give the demo the keyboard focus")


# NOTE: under mutter 48 with Wine 10 the place a window comes back to from full screen is the
# manager's and Wine's, not the program's. At every return mutter 48 builds a new frame and marks
# the window Iconic for a moment while it reparents it; Wine 10 minimises and restores the Win32
# window for that ("unexpected WM_STATE 0x3", then 0x1) and then takes what the configurations
# around the reparenting say. The program asked for its place each time ("requesting config
# (341,192)-(1024,576)"), and beside a heavy load the window still ended elsewhere:
# - one title bar lower (7 returns in 25 runs of the five round trips, at a load average of
#   about 50): mutter put the new frame at the client's place ("Frame geometry 341,192
#   683x384") and, when the title bar came, kept the frame's top ("unexpected config
#   (341,231)-(1024,615)");
# - as much lower and as much shorter, or two title bars lower after two such returns;
# - at the screen's top left: Wine read the reparenting's "(0,0)-(683,384)", which is relative
#   to the new frame, as a place on the screen ("config changed ... -> (-5,-31)-(688,389)"),
#   and then asked for it.
# So under mutter 48 and Wine 10 a return is held to the windowed form (style, not topmost,
# framed, shown, on the screen, drawing) and not to a place. metacity, in the same Debian 13
# root, and every manager under Wine 8 hold it to its place.
PLACE_LEFT_TO_THE_MANAGER_FROM = {"mutter": 48, "wine": 10}


# NOTE: a full-screen demo gives way at once to the window the user switches to, as on Windows:
# another Wine window is in the foreground at the program's first look, and a program outside
# Wine leaves Wine's desktop window there, which the program takes for the user's switch unless
# the deactivation comes right after the program's own change of form (a window manager's remap
# for the new style can hand the focus to no Wine window for a moment then). Under the rule
# before, every deactivation with the desktop window in the foreground waited three seconds and
# more before the demo gave way; now the demo is iconic about a tenth of a second after the
# switch (0.03 s to 0.12 s in tries under the three managers). The bound is no measure of speed:
# it fails a three-second wait every time, and holds many times what the demo takes.
GIVE_WAY_SECONDS = 2.0
# A user's switch to another program comes seconds after ALT+ENTER, well past the moment right
# after the switch when a lost activation can still come back.
USERS_SWITCH_SECONDS_AFTER_ENTRY = 5.0


def place_held():
    """Whether a return from full screen must end at the place the window left (see
    PLACE_LEFT_TO_THE_MANAGER_FROM and MANAGER_ANSWERS_TAKEN_LATE_FROM_WINE)."""
    return not ((under_mutter_from(PLACE_LEFT_TO_THE_MANAGER_FROM["mutter"])
                 and under_wine_from(PLACE_LEFT_TO_THE_MANAGER_FROM["wine"]))
                or under_late_answers())


def entry_place_held():
    """Whether an entry into full screen that follows a restore or a return must end at the whole
    screen (see MANAGER_ANSWERS_TAKEN_LATE_FROM_WINE)."""
    return not under_late_answers()


WS_POPUP = 0x80000000
WS_CAPTION = 0x00C00000


def full_screen_form(w):
    """Whether the window's properties `w` have the full-screen form, wherever it is: shown, not
    minimised, topmost, and a frameless popup."""
    style = int(w["style"], 16)
    return (w["iconic"] == "0" and w["topmost"] == "1" and bool(style & WS_POPUP)
            and not style & WS_CAPTION)


def back_at(w, places):
    """Whether the window's properties `w` show it back from full screen, visible, at one of the
    frames `places` or, where the place is not held (see place_held), anywhere on the screen;
    where an entry's place is not held either (see entry_place_held), out of the full-screen
    form, which may have been at the windowed place."""
    if w["iconic"] != "0" or w["frame"] == FULL_FRAME:
        return False
    if place_held():
        return w["frame"] in places
    return on_screen(w["frame"]) and (entry_place_held() or not full_screen_form(w))


def on_screen(frame):
    left, top, right, bottom = rect(frame)
    return right > 0 and bottom > 0 and left < SCREEN[0] and top < SCREEN[1]


class ManagedDemoCase(DemoTestCase):
    """A case of the demo under the window manager that tools/test-session started, with what
    both kinds of case here do with it: start the demo, find the cube, drag, read a settled
    place, end with ESC."""

    def setUp(self):
        super().setUp()
        self.manager = os.environ.get("VANTOREL_WINDOW_MANAGER", "none")
        self.assertIn(self.manager, MANAGER_NAMES, "runs only under a window manager that "
                      "tools/test-session starts: --window-manager openbox, metacity, "
                      "mutter or mutter-wayland")
        self.assertEqual(running_manager(), MANAGER_NAMES[self.manager])

    def start(self):
        run = self.launch()
        self.assertIsNotNone(run.wait_for_window(), "the main window did not appear (%s)"
                             % run.probe_failure)

        # The window's properties are read again for every screenshot, so that a place the
        # manager gives the window after it first shows is followed.
        def frame_shown():
            return run.refresh_window() and run.frame_shown(Screenshot())
        self.assertTrue(wait_for(frame_shown, interval=SCREENSHOT_POLL_SECONDS),
                        "the main window shows no frame: %s; output:\n%s"
                        % (run.refresh_window(), run.log()))
        self.window = demo_x_window()
        self.assertIsNotNone(self.window, "no X window named Vantorel Demo")
        if self.manager in MUTTER_SESSIONS:
            # NOTE: mutter composites the screen, and on the virtual display it does not repaint
            # a window that comes back from full screen: the screen keeps a frame as large as the
            # screen, with the full-screen picture in it, long after the window (framed, mapped,
            # Normal, at its place) has drawn new frames. What the program drew is in its own X
            # window, so under mutter the pictures are read from there; the state checks say
            # where the window is, and openbox and metacity check the screen itself. Under
            # GNOME's Wayland session the screen is the compositor's, which X cannot read at all
            # (see demo_driver.screen_image), so there too the pictures are the window's own.
            run.picture_window = self.window
        self.windowed_style = run.window["style"]
        give_back_the_keyboard(self.window)
        return run

    def centre(self, run):
        left, top, right, bottom = run.client()
        return (left + right) // 2, (top + bottom) // 2

    def cube(self, run, shot):
        cx, cy = self.centre(run)
        return shot.region(cx - 120, cy - 100, cx + 120, cy + 100)

    # Where a held drag goes, from its press: never back to the press's point, so that the cube
    # differs from the picture before the press wherever the pointer is once the drag is in.
    HELD_DRAG_OFFSETS = ((20, 10), (40, 20), (60, 30), (40, 20))

    def hold_until_the_cube_turns(self, run, button, start, before, what):
        """Presses `button` at `start` and, holding it, moves a few pixels at a time until the
        cube differs from `before`; returns that screenshot. The button stays down (a cleanup
        releases it when the case fails first).

        NOTE: a manager can take a press on a window itself before the window gets it, and X
        then holds the pointer's events until the manager lets the press through: mutter grabs
        the buttons of a window it does not count as focused (under mutter 48 that can be the
        demo while the X focus and _NET_ACTIVE_WINDOW are the demo's; the press then comes with
        a WM_TAKE_FOCUS), openbox grabs them for its own bindings. Under mutter 48 a drag made
        in one go, its press, moves and release sent at once, reached the program as a click:
        X delivered all three at the press's point (WINEDEBUG=+cursor: "ButtonPress ... pos
        341,192", "MotionNotify ... pos 341,192", "ButtonRelease ... pos 341,192"), although
        the pointer had been moved to 401,222 before the release (12 presses of 812, each a
        drag right after a cut drag, beside a heavy load), and the program rightly turned
        nothing. A user holds the button while moving; this drag does so until the turn shows,
        and held so no press lost its moves (none of 1,440)."""
        x, y = start
        # A case that fails with the button held would leave it down on the display for the
        # cases after it, whose presses X would then not send; X ignores the release of a button
        # that is up.
        self.addCleanup(xdotool, "mouseup", str(button))
        # The first move goes with the press, as in a drag made in one go.
        press = ["mousemove", str(x), str(y), "mousedown", str(button)]
        offsets = itertools.cycle(self.HELD_DRAG_OFFSETS)

        def moved_and_turned():
            dx, dy = next(offsets)
            xdotool(*press, "mousemove", str(x + dx), str(y + dy))
            press.clear()
            return run.screenshot_when(lambda shot: self.cube(run, shot) != before, seconds=1)
        shot = wait_for(moved_and_turned, interval=0)
        self.assertIsNotNone(shot, what + " (waited %d s)" % WAIT_SECONDS)
        return shot

    def settled_place(self, run, what, condition=lambda w: True):
        """The window's frame once the same one has been read twice in a row, with `condition`
        holding for the properties read; run.window then holds the properties read with it."""
        # NOTE: under mutter 48 the window's place at its first frame need not be its place a
        # moment later: mutter marks the new window Iconic for a moment (see
        # FOCUS_LEFT_FROM_MUTTER), and Wine 10, restoring it, takes its outer rectangle from
        # mutter's configurations, two pixels up and left of the program's place in some of them
        # (it ended there in one traced start of three). The windowed place a return must come
        # back to is the one the window holds, settled, when it leaves it.
        places = []

        def settled(w):
            places.append(w["frame"])
            return condition(w) and places[-2:] == [w["frame"]] * 2
        found = run.window_when(settled)
        self.assertIsNotNone(found, what + ": the place did not settle: %s" % places[-5:])
        return found["frame"]

    def end_with_escape(self, run):
        run.key("Escape")
        self.assertEqual(run.wait_exit(60), 0)
        self.assertCleanLog(run)


class WindowManager(ManagedDemoCase):

    def below_frame_rate(self, run, shot):
        """The client area below the frame-rate line, which changes by itself."""
        left, top, right, bottom = run.client()
        return shot.region(left, top + 20, right, bottom)

    def assert_drag_turns(self, run, button, start, what):
        """A drag with `button` from `start`, after all input so far has been handled, changes
        the cube."""
        before = self.cube(run, self.synced(run.sync(), "the input before " + what))
        self.hold_until_the_cube_turns(run, button, start, before,
                                       what + " did not change the cube")
        xdotool("mouseup", str(button))

    def full_screen(self, run, what):
        """Waits for the visible, unminimised full-screen form and a frame drawn in it."""
        full = run.window_when(lambda w: w["frame"] == FULL_FRAME and w["iconic"] == "0")
        self.assertIsNotNone(full, "%s did not give a full-screen window: %s"
                             % (what, run.refresh_window()))
        self.assertEqual(full["topmost"], "1")
        self.shot_when(run, lambda shot: near(shot.pixel(SCREEN[0] - 3, SCREEN[1] - 3),
                                              CLEAR_COLOUR)
                       and near(shot.pixel(SCREEN[0] - 3, 3), CLEAR_COLOUR),
                       what + ": no full-screen frame on the screen")
        return full

    def entered(self, run, what, first):
        """Waits for the full-screen form of an entry, the `first` of the run or one that follows
        a restore or a return: at the whole screen with a frame drawn there, or where the place
        of an entry that follows one is not held (see entry_place_held) the form alone."""
        if first or entry_place_held():
            return self.full_screen(run, what)
        # The place is the race's (see MANAGER_ANSWERS_TAKEN_LATE_FROM_WINE): the entry is held to
        # the full-screen form, and its place and picture are not checked.
        entry = run.window_when(full_screen_form)
        self.assertIsNotNone(entry, "%s did not give the full-screen form: %s"
                             % (what, run.refresh_window()))
        return entry

    def assert_gives_way_promptly(self, what):
        """The manager has the demo iconic within GIVE_WAY_SECONDS of the moment another window
        took the activation (the call), read from X's WM_STATE so that a slow probe adds
        nothing."""
        start = time.monotonic()
        iconic = wait_for(lambda: wm_state(self.window) == "Iconic" and time.monotonic(),
                          interval=0.02)
        self.assertIsNotNone(iconic, what + "; the demo stayed in full screen")
        self.assertLess(iconic - start, GIVE_WAY_SECONDS,
                        "%s; the demo gave way only %.1f s later" % (what, iconic - start))

    def assert_back_at(self, run, frame, what, also=()):
        """The window has left full screen for the windowed place `frame` (or one of the frames
        `also`; see back_at), shown: Win32's rectangle and X's mapping and states agree, and a
        new frame is in its client area."""
        places = (frame,) + tuple(also)
        back = run.window_when(lambda w: back_at(w, places))
        self.assertIsNotNone(back, "%s is not at the windowed place %s: %s"
                             % (what, frame, run.refresh_window()))
        self.assertTrue(viewable(self.window), what + ": the demo's X window is not mapped")
        self.assertEqual(wm_state(self.window), "Normal", what)
        self.assertFalse(hidden(self.window), what + ": the manager hides the window")
        give_back_the_keyboard(self.window)
        if place_held():
            self.shot_when(run, run.frame_shown, what + " shows no frame")
            return back

        # Where the place is not held a late answer can still move the window after it was read:
        # its properties are read again for every screenshot. And a return can end at its place
        # as large as the screen (openbox under Wine 10: the full-screen size taken from the
        # manager's late answer), its client area reaching past the screen's edges: the part of
        # it on the screen holds the frame.
        def frame_shown(shot):
            w = run.refresh_window()
            if not w:
                return False
            left, top, right, bottom = rect(w["client"])
            run.window = dict(w, client="%d,%d,%d,%d" % (max(left, 0), max(top, 0),
                                                         min(right, SCREEN[0]),
                                                         min(bottom, SCREEN[1])))
            return run.frame_shown(shot)
        self.assertIsNotNone(run.screenshot_when(frame_shown),
                             "%s shows no frame (waited %d s): %s, focus %s, active %s"
                             % (what, WAIT_SECONDS, run.refresh_window(), focused_window(),
                                active_window()))
        return back

    def assert_same_form(self, back, windowed, what, more=()):
        """The window back from full screen (`back`) has the windowed form it left (`windowed`):
        style, extended style, not topmost, and where the place is held (see place_held) the same
        client area."""
        if place_held():
            self.assertEqual(back["client"], windowed["client"], what + ": client")
        for key in ("style", "exstyle", "topmost") + tuple(more):
            self.assertEqual(back[key], windowed[key], "%s: %s" % (what, key))

    def test_keys_drags_and_full_screen_and_back(self):
        run = self.start()
        self.assertEqual(wm_state(self.window), "Normal")
        self.assertGreater(frame_extents(self.window)[2], 0, "the manager drew no title bar")
        left, top, right, bottom = run.client()
        self.assertEqual((right - left, bottom - top), (SCREEN[0] // 2, SCREEN[1] // 2))

        # Each key changes the picture, and typed round its cycle brings it back.
        for key, cycle in (("space", 3), ("BackSpace", 3), ("Return", 2), ("h", 2), ("t", 2),
                           ("v", 2)):
            start = self.below_frame_rate(run, run.screenshot())
            run.key(key)
            self.shot_when(run, lambda shot: self.below_frame_rate(run, shot) != start,
                           "%s changed nothing" % key)
            run.key(*[key] * (cycle - 1))
            self.shot_when(run, lambda shot: self.below_frame_rate(run, shot) == start,
                           "%s typed %d times did not bring the picture back" % (key, cycle))

        for button in (1, 2, 3):
            self.assert_drag_turns(run, button, self.centre(run),
                                   "the drag with button %d" % button)

        self.settled_place(run, "before ALT+ENTER")
        windowed = dict(run.window)
        run.key("alt+Return")
        self.full_screen(run, "ALT+ENTER")
        # Still there once the switch has settled: the manager's remapping took the activation
        # for a moment, which is no reason to minimise.
        self.synced(run.sync(), "ALT+ENTER")
        self.assertEqual(run.refresh_window()["iconic"], "0")
        self.assertEqual(wm_state(self.window), "Normal")
        self.assert_drag_turns(run, 3, self.centre(run), "a right drag in full screen")

        run.key("alt+Return")
        back = run.window_when(lambda w: back_at(w, (windowed["frame"],)))
        self.assertIsNotNone(back, "ALT+ENTER again did not give back the window at %s: %s"
                             % (windowed["frame"], run.refresh_window()))
        self.assert_same_form(back, windowed, "ALT+ENTER again", ("iconic",))
        give_back_the_keyboard(self.window)
        self.assert_drag_turns(run, 3, self.centre(run),
                               "a right drag after the round trip to full screen")
        self.end_with_escape(run)

    def test_another_window_in_full_screen_minimises_it_until_restored(self):
        run = self.start()
        run.key("alt+Return")
        self.full_screen(run, "ALT+ENTER")
        self.synced(run.sync(), "ALT+ENTER")

        self.activate_another_window()
        self.assert_gives_way_promptly("another window took the activation")
        self.assertIsNotNone(run.window_when(lambda w: w["iconic"] == "1"),
                             "another window took the activation; the demo did not minimise")
        self.assertEqual(wm_state(self.window), "Iconic")
        probe("close", THIEF_CLASS)

        restore(run, self.window, "--sync")
        self.full_screen(run, "restoring the minimised demo")
        self.assertEqual(wm_state(self.window), "Normal")
        self.end_with_escape(run)

    def test_alt_enter_at_once_after_a_restore_and_again_leaves_a_visible_window(self):
        run = self.start()
        # Back where it was before the minimise, not only somewhere on the screen.
        windowed_frame = self.settled_place(run, "before the minimise")
        xdotool("windowminimize", self.window)
        self.assertIsNotNone(run.window_when(lambda w: w["iconic"] == "1"),
                             "the manager did not minimise the demo")
        # ALT+ENTER follows the restore by milliseconds, as soon as the keys reach the window and
        # the manager names it the active one, while the manager is still bringing it back.
        # NOTE: mutter handles a busy moment's X events out of order: starved beside a load, it
        # took the demo's new full-screen frame hints (the decorations going) before the focus
        # change that the restore had caused and that X had delivered first. It took the frame
        # off a window it did not yet count as focused, so it did not give it the focus back
        # afterwards, as it does when it takes the frame off its focused window; the X focus
        # stayed on no window, mutter sent no WM_TAKE_FOCUS, and the demo, inactive with no
        # window in the foreground but Wine's desktop window, minimised once the deactivation
        # had settled, as a full-screen window that lost the activation for good must. Wine's
        # and mutter's traces of the same run show it (mutter held for 0.3 s once the restore
        # was under way: 3 of 3 runs); the program has no hand in the order in which the
        # manager reads its events, and it cannot take the focus back itself under a manager.
        # The manager's _NET_ACTIVE_WINDOW says that it has taken in the activation, so the keys
        # come once it names the window there too.
        restore(run, self.window)
        self.assertTrue(wait_for(lambda: focused_window()
                                 == self.window and active_window() == self.window,
                                 interval=0.005),
                        "the restored demo did not get the keyboard focus and the activation: "
                        "focus %s, active %s" % (focused_window(),
                                                 active_window()))
        xdotool("key", "alt+Return")
        self.entered(run, "ALT+ENTER at once after the restore", first=False)
        xdotool("key", "alt+Return")
        # Where the entry's place is not held it may be the windowed one: the return is told by
        # the form it leaves.
        back = run.window_when(lambda w: w["frame"] != FULL_FRAME and w["iconic"] == "0"
                               and on_screen(w["frame"])
                               and (entry_place_held() or not full_screen_form(w)))
        self.assertIsNotNone(back, "ALT+ENTER again gave no window on the screen: %s"
                             % run.refresh_window())
        self.assertEqual(back["style"], self.windowed_style)  # framed and visible, not minimised
        # NOTE: under mutter 48 the entry milliseconds after the restore can save a place two
        # pixels up and left of the window's own. Wine 10 restores the window from mutter's
        # configurations while mutter is still building its frame, and reports the outer
        # rectangle it reckons from them, traced as "config changed (-32000,-32000)-(-31840,
        # -31969) -> (334,159)-(1031,577)" for a window the program put at 336,161, until
        # mutter's last configuration puts it right; the program saves what GetWindowRect
        # reports when it enters full screen, as it must, and goes back there. So under mutter
        # 48 that place counts as the windowed one too, and no other (three runs of six, beside
        # other tests).
        also = ()
        if under_mutter_from(FOCUS_LEFT_FROM_MUTTER):
            left, top, right, bottom = rect(windowed_frame)
            also = ("%d,%d,%d,%d" % (left - 2, top - 2, right - 2, bottom - 2),)
        self.assert_back_at(run, windowed_frame, "ALT+ENTER again", also)
        self.end_with_escape(run)

    def test_five_round_trips_to_full_screen_in_a_row(self):
        """Under mutter the second entry lost the activation to Wine's desktop window for a
        moment, and the window minimised; one round trip never showed it."""
        run = self.start()
        for trip in range(1, 6):
            # Each return is held to the place the window left on that entry: the same one every
            # time where the place is held (see place_held).
            self.settled_place(run, "before entry %d" % trip)
            windowed = dict(run.window)
            run.key("alt+Return")
            self.entered(run, "entry %d into full screen" % trip, first=trip == 1)
            if trip == 1 or entry_place_held():
                self.synced(run.sync(), "entry %d into full screen" % trip)
            else:
                # Where the entry's place is the race's (see entry_place_held), so is the place of
                # its picture (an H typed behind it showed nowhere in the client area Win32 gave,
                # once in a few runs beside a load): the states are read once the full-screen
                # form has settled, without a frame after all input.
                self.settled_place(run, "entry %d into full screen" % trip, full_screen_form)
            self.assertEqual(run.refresh_window()["iconic"], "0",
                             "entry %d: minimised once settled" % trip)
            self.assertEqual(wm_state(self.window), "Normal")
            run.key("alt+Return")
            back = self.assert_back_at(run, windowed["frame"], "return %d" % trip)
            self.assert_same_form(back, windowed, "return %d" % trip)
        self.end_with_escape(run)

    def test_a_native_x_window_taking_the_activation_in_full_screen_minimises_it(self):
        """A program outside Wine leaves Wine's desktop window, or for a moment no window, in
        the foreground: the demo gives way at once, as it does to another Wine window."""
        run = self.start()
        entry = time.monotonic()
        run.key("alt+Return")
        self.full_screen(run, "ALT+ENTER")
        self.synced(run.sync(), "ALT+ENTER")
        native = subprocess.Popen(["xmessage", "-geometry", "300x100+40+40", "native window"],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(native.wait, 60)
        self.addCleanup(native.kill)
        found = []
        self.assertTrue(wait_for(lambda: found.extend(
            x_output("xdotool", "search", "--onlyvisible", "--classname", "xmessage").split())
            or found), "the native window did not show")
        time.sleep(max(0.0, entry + USERS_SWITCH_SECONDS_AFTER_ENTRY - time.monotonic()))
        xdotool("windowactivate", "--sync", found[-1])
        self.assert_gives_way_promptly("a native window took the activation")
        self.assertIsNotNone(run.window_when(lambda w: w["iconic"] == "1"),
                             "a native window took the activation; the demo stayed in full "
                             "screen: %s" % run.refresh_window())
        self.assertEqual(wm_state(self.window), "Iconic")
        native.kill()
        restore(run, self.window, "--sync")
        self.full_screen(run, "restoring the minimised demo")
        self.end_with_escape(run)

    def frame_rate_line(self, run, shot):
        """The status block's first line, the frame rate, which changes by itself while the demo
        draws."""
        left, top, _, _ = run.client()
        return shot.region(left, top, left + 160, top + 20)

    def assert_minimised_idle_and_back_drawing(self, run, what):
        """Minimised through the manager, the demo uses next to no processor time; restored
        through it, as a click on its task bar entry does, it draws again."""
        xdotool("windowminimize", self.window)
        self.assertIsNotNone(run.window_when(lambda w: w["iconic"] == "1"),
                             what + ": the manager did not minimise the demo")
        self.assertEqual(wm_state(self.window), "Iconic", what)
        demo = run.process.pid
        # The minimise itself (Wine's handling of the manager's events) is over once the demo
        # has used next to nothing for a moment; a demo that keeps drawing never gets there, and
        # the measurement after the wait says so.
        wait_for(lambda: processor_seconds([demo], 0.5)[0] < 0.25 * MINIMISED_PROCESSORS,
                 seconds=30)
        [used] = processor_seconds([demo], MINIMISED_MEASURE_SECONDS)
        self.assertLess(used, MINIMISED_PROCESSORS * MINIMISED_MEASURE_SECONDS,
                        "%s: minimised, the demo used %.2f processor seconds in %.0f s"
                        % (what, used, MINIMISED_MEASURE_SECONDS))
        self.assertTrue(run.running())

        restore(run, self.window)
        self.assertIsNotNone(run.window_when(lambda w: w["iconic"] == "0"
                                             and w["foreground"] == "1"),
                             what + ": the manager's activation did not restore the demo: %s"
                             % run.refresh_window())
        self.assertEqual(wm_state(self.window), "Normal", what)
        give_back_the_keyboard(self.window)
        first = self.shot_when(run, run.frame_shown, what + ": restored, the demo shows no frame")
        self.shot_when(run, lambda shot: run.frame_shown(shot) and self.frame_rate_line(run, shot)
                       != self.frame_rate_line(run, first),
                       what + ": restored, the picture does not move (the frame rate stays)")

    def test_minimised_it_draws_nothing_and_restored_it_draws_again(self):
        """Under mutter a minimise tells the demo it loses the activation with the minimised
        flag set, which the demo took for no change: it drew on as fast as it could."""
        run = self.start()
        self.settled_place(run, "before the minimise")
        self.assert_minimised_idle_and_back_drawing(run, "minimised from the windowed form")
        self.end_with_escape(run)

    def test_minimised_after_a_round_trip_to_full_screen_it_draws_nothing_until_restored(self):
        run = self.start()
        self.settled_place(run, "before ALT+ENTER")
        windowed = dict(run.window)
        run.key("alt+Return")
        self.full_screen(run, "ALT+ENTER")
        self.synced(run.sync(), "ALT+ENTER")
        run.key("alt+Return")
        self.assert_back_at(run, windowed["frame"], "ALT+ENTER again")
        self.assert_minimised_idle_and_back_drawing(run, "minimised after a round trip to full "
                                                    "screen")
        self.end_with_escape(run)

    def test_the_managers_close_button_ends_the_process_with_zero(self):
        found = mutter_major()
        if (self.manager == "mutter-wayland" and found is not None
                and found < FRAMES_TAKE_CLICKS_FROM_THE_SEAT_BEFORE_MUTTER):
            self.skipTest("mutter %d as the Wayland compositor takes clicks on its frames only "
                          "from its own seat, which has no pointer headless; XTEST's click on "
                          "the close button reaches no program's frame (xmessage's neither); "
                          "not the program's, so the close button is proven under mutter's X11 "
                          "mode" % found)
        run = self.start()
        _, right, top, _ = frame_extents(self.window)
        _, client_top, client_right, _ = run.client()
        # Both managers put the close button last in the title bar, about as wide as it is high.
        xdotool("mousemove", str(client_right + right - top // 2 - 2),
                str(client_top - top // 2), "click", "1")
        self.assertEqual(run.wait_exit(60), 0, "the close button did not end the demo")
        self.assertCleanLog(run)


class DragsCutShort(ManagedDemoCase):
    """A button held on the demo while another window takes the activation, or while the demo is
    minimised, and released elsewhere: the demo never sees that release. Once it is back, moves
    with no button held change nothing, and the next drag with the button works."""

    # Where the button is released: over the other window's place at the screen's top left,
    # outside the demo's window, which the manager centres.
    ELSEWHERE = (60, 40)

    def synced_here(self, run, what):
        """A screenshot of a frame drawn after all input so far, as DemoRun.sync gives, with H
        typed to the window that has the keyboard focus, so that the pointer stays where it is."""
        client = run.client()
        xdotool("key", "h")
        self.shot_when(run, lambda shot: help_shown(shot, client), what + ": H showed no help")
        xdotool("key", "h")
        return self.shot_when(run, lambda shot: not help_shown(shot, client)
                              and run.frame_shown(shot), what + ": H again kept the help")

    def press_and_hold(self, run, button, what):
        """Presses `button` in the middle and drags a little, holding it; returns the cube as
        the held drag has left it."""
        cx, cy = self.centre(run)
        xdotool("mousemove", str(cx), str(cy))
        before = self.cube(run, self.synced_here(run, what))
        self.hold_until_the_cube_turns(run, button, (cx, cy), before,
                                       what + ": the drag while held changed nothing")
        # A move sent before the turn showed can still be on its way: the drag as it is held is
        # the one in a frame drawn after all input so far.
        return self.cube(run, self.synced_here(run, what + ", held"))

    def release_elsewhere(self, button):
        xdotool("mousemove", str(self.ELSEWHERE[0]), str(self.ELSEWHERE[1]),
                "mouseup", str(button))

    def come_back(self, run, what):
        """Brings the demo back to the foreground, and waits until it is wholly on the screen
        (a manager's restore can report a place below the screen for a while) and draws there."""
        restore(run, self.window, "--sync")

        def back(w):
            left, top, right, bottom = rect(w["frame"])
            return (w["iconic"] == "0" and w["foreground"] == "1" and left >= 0 and top >= 0
                    and right <= SCREEN[0] and bottom <= SCREEN[1])
        self.assertIsNotNone(run.window_when(back),
                             what + ": the demo did not come back to the foreground: %s"
                             % run.refresh_window())
        # The place the manager's restore ends at.
        self.settled_place(run, what, back)
        self.shot_when(run, run.frame_shown, what + ": the demo came back with no frame")

    def assert_the_drag_is_over(self, run, held, button, what):
        """The cube is as the drag left it when it was cut (`held`), also after moves with no
        button held; a drag with `button` then changes it."""
        cx, cy = self.centre(run)
        xdotool("mousemove", str(cx), str(cy))
        before = self.cube(run, self.synced_here(run, what))
        # Compared as a truth, so that a failure says what changed and not the pictures' bytes.
        self.assertTrue(before == held, what + ": the moves while it was away, or the one back to "
                        "the middle, changed the cube")
        # Ending away from the start, so that no mode's motion could add up to nothing.
        for step in range(1, 9):
            xdotool("mousemove", str(cx + 9 * step), str(cy - 6 * step))
        after = self.synced_here(run, what + ", then moves with no button")
        self.assertTrue(self.cube(run, after) == before,
                        what + ": a move with no button held still changed the cube")
        # Where the press is about to go, for a drag that changes nothing: whether the pointer
        # was over the demo, and which windows had the focus and the activation then.
        pointer = " ".join(x_output("xdotool", "getmouselocation", "--shell").split())
        state = ("before the press: %s, the demo's X window %s, focus %s, active %s, the other "
                 "window's X windows left: %s"
                 % (pointer, self.window, focused_window(),
                    active_window(), " ".join(x_output("xdotool", "search", "--name",
                                                       "^Focus thief$").split()) or "none"))
        self.hold_until_the_cube_turns(run, button, (cx, cy), before,
                                       "the drag with button %d after %s did not change the "
                                       "cube (%s)" % (button, what, state))
        xdotool("mouseup", str(button))

    def test_another_window_taking_the_activation_ends_a_drag(self):
        run = self.start()
        for button in (1, 2, 3):
            what = "button %d held while another window took the activation" % button
            held = self.press_and_hold(run, button, what)
            self.activate_another_window()
            self.assertIsNotNone(run.window_when(lambda w: w["foreground"] == "0"),
                                 what + ": the demo stayed in the foreground")
            self.release_elsewhere(button)
            probe("close", THIEF_CLASS)
            self.come_back(run, what)
            self.assert_the_drag_is_over(run, held, button, what)
        self.end_with_escape(run)

    def test_a_minimise_ends_a_drag(self):
        run = self.start()
        for button in (1, 2, 3):
            what = "button %d held while the demo was minimised" % button
            held = self.press_and_hold(run, button, what)
            xdotool("windowminimize", self.window)
            self.assertIsNotNone(run.window_when(lambda w: w["iconic"] == "1"),
                                 what + ": the manager did not minimise the demo")
            self.release_elsewhere(button)
            self.come_back(run, what)
            self.assert_the_drag_is_over(run, held, button, what)
        self.end_with_escape(run)


if __name__ == "__main__":
    unittest.main()
