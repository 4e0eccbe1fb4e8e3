"""The test session's copied prefix and its display, with stand-ins for Xvfb and Wine's tools: the
copy is removed once the command has passed, and kept and named when it has failed; a prefix the
session did not copy is never removed; the display has the size asked for. And GNOME's Wayland
session, with stand-ins for its D-Bus session, mutter and xprop: the command and Wine see the X
display mutter gave, in a runtime folder of the session's own, with no Xvfb, and mutter has gone
when the session ends, however the command ended."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
TEST_SESSION = ROOT / "tools" / "test-session"

# A display number on the descriptor -displayfd names, then nothing until it is ended. Its
# arguments go to the file FAKE_XVFB_ARGUMENTS names, if any; with STUB_LOG set, it says in it that
# it was started.
FAKE_XVFB = """#!/usr/bin/env bash
[ -z "${FAKE_XVFB_ARGUMENTS:-}" ] || echo "$*" >>"$FAKE_XVFB_ARGUMENTS"
[ -z "${STUB_LOG:-}" ] || echo started >>"$STUB_LOG/xvfb"
while [ $# -gt 0 ]; do
    [ "$1" = -displayfd ] && { echo 99 >&"$2"; break; }
    shift
done
exec sleep 600
"""

# -f -p: serves the prefix as the real one does, through the socket in the folder that the
# prefix's file "wineserver" names; -k: ends the server that serves $WINEPREFIX.
FAKE_WINESERVER = """#!/usr/bin/env bash
read -r device inode < <(stat -c '%d %i' "$WINEPREFIX")
folder=$(printf '/tmp/%s/server-%x-%x' "$(cat "$WINEPREFIX/wineserver")" "$device" "$inode")
case "$1" in
-f)
    mkdir -p "$folder"
    echo $$ >"$folder/pid"
    exec python3 -c 'import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
time.sleep(600)' "$folder/socket"
    ;;
-k)
    [ -f "$folder/pid" ] && kill "$(cat "$folder/pid")"
    ;;
esac
exit 0
"""

# With STUB_LOG set, writes the display each run of Wine had.
FAKE_WINE = """#!/usr/bin/env bash
[ -z "${STUB_LOG:-}" ] || echo "${DISPLAY:-}" >>"$STUB_LOG/wine-displays"
exit 0
"""

# dbus-run-session -- COMMAND...: COMMAND as its child, with a session bus address; ends when
# COMMAND has ended, or when it is ended, as the real one does.
FAKE_DBUS_RUN_SESSION = """#!/usr/bin/env bash
[ "$1" = -- ] && shift
export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/stub-bus
"$@"
"""

# mutter OPTIONS -- COMMAND...: as a Wayland compositor, runs COMMAND with the X display of the
# Xwayland it would have started, and quits once COMMAND has ended, as mutter does. It writes its
# pid, COMMAND's, its options and its runtime folder's mode into STUB_LOG. STUB_MUTTER=fails:
# quits at once; STUB_MUTTER=stays: does not quit when COMMAND ends.
FAKE_MUTTER = """#!/usr/bin/env bash
echo $$ >"$STUB_LOG/mutter.pid"
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
shift
printf '%s\\n' "${options[@]}" >"$STUB_LOG/mutter-options"
stat -c %a "$XDG_RUNTIME_DIR" >"$STUB_LOG/runtime-mode"
[ "${STUB_MUTTER:-}" != fails ] || exit 1
: >"$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.STUB"
DISPLAY=:98 XAUTHORITY=$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.STUB "$@" &
echo $! >"$STUB_LOG/command.pid"
wait $!
[ "${STUB_MUTTER:-}" != stays ] || exec sleep 600
exit 0
"""

# xprop -root _NET_SUPPORTING_WM_CHECK: mutter's check window, on mutter's Xwayland display only.
FAKE_XPROP = """#!/usr/bin/env bash
[ "${DISPLAY:-}" = :98 ] || exit 1
echo "_NET_SUPPORTING_WM_CHECK(WINDOW): window id # 0x200006"
"""


def write_fakes(folder, fakes):
    """Writes each (name, text) of `fakes` as an executable into `folder`."""
    folder.mkdir()
    for name, text in fakes:
        (folder / name).write_text(text)
        (folder / name).chmod(0o755)


def write_prefix(prefix, server_folders, registry=""):
    """A whole prefix at `prefix`, as vantorel_prefix_complete sees one, whose wineserver folders
    are `server_folders` and whose system.reg holds `registry`."""
    system = prefix / "drive_c" / "windows" / "system32"
    system.mkdir(parents=True)
    (system / "kernel32.dll").write_text("")
    (prefix / "system.reg").write_text(registry)
    (prefix / "wineserver").write_text(os.path.basename(server_folders) + "\n")


class SessionCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        here = pathlib.Path(self.folder.name)
        self.fakes = here / "fakes"
        write_fakes(self.fakes, (("Xvfb", FAKE_XVFB), ("wineserver", FAKE_WINESERVER),
                                 ("wine", FAKE_WINE)))
        self.server_folders = tempfile.TemporaryDirectory(prefix="vantorel-session-test-",
                                                          dir="/tmp")
        # A whole prefix, with the one file a session's command writes into its own prefix.
        self.template = here / "template"
        write_prefix(self.template, self.server_folders.name, "template\n")
        self.copy = here / "builds" / "wineprefix-e2e.one"
        self.xvfb_arguments = here / "xvfb-arguments"

    def tearDown(self):
        self.folder.cleanup()
        self.server_folders.cleanup()

    def session(self, prefix, status, *options, command=None):
        # The command marks the prefix it was given, so that a kept copy is seen to be its own,
        # and takes the lock beside it as the Wine runner does.
        if command is None:
            command = ('echo "$WINEPREFIX" >"$WINEPREFIX/ran-here"; : >"$WINEPREFIX.lock"; '
                       'exit %d' % status)
        environment = dict(os.environ, PATH=f"{self.fakes}:{os.environ['PATH']}",
                           FAKE_XVFB_ARGUMENTS=str(self.xvfb_arguments))
        for name in ("DISPLAY", "WINEPREFIX", "VANTOREL_WINDOW_MANAGER", "WINEDEBUG",
                     "VANTOREL_SCREEN"):
            environment.pop(name, None)
        return subprocess.run([str(TEST_SESSION), *options, str(prefix), "--", "bash", "-c",
                               command], env=environment, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True, timeout=120)


class TestSessionCopy(SessionCase):
    def test_a_copy_goes_when_its_command_passes_and_stays_named_when_it_fails(self):
        cases = [
            # (the command's exit status, whether the copy is still there afterwards)
            ("passed", 0, False),
            ("failed", 3, True),
            ("failed with another status", 1, True),
        ]
        for name, status, kept in cases:
            with self.subTest(name):
                for folder in pathlib.Path(self.server_folders.name).iterdir():
                    shutil.rmtree(folder)
                result = self.session(self.copy, status, "--copy-of", str(self.template))
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(self.copy.exists(), kept, result.stderr)
                self.assertEqual(pathlib.Path(str(self.copy) + ".lock").exists(), kept)
                # The server's folder of a removed copy goes too.
                self.assertEqual(bool(list(pathlib.Path(self.server_folders.name).iterdir())),
                                 kept)
                named = str(self.copy) in result.stderr
                self.assertEqual(named, kept, result.stderr)
                if kept:
                    self.assertEqual((self.copy / "ran-here").read_text().strip(),
                                     str(self.copy))
                    self.assertIn("status %d" % status, result.stderr)
                # The template is the copy's source, never its command's prefix.
                self.assertFalse((self.template / "ran-here").exists())
                self.assertEqual((self.template / "system.reg").read_text(), "template\n")

    def test_a_failed_copy_is_made_afresh_by_the_next_session(self):
        self.session(self.copy, 3, "--copy-of", str(self.template))
        (self.copy / "left-by-the-failure").write_text("")
        result = self.session(self.copy, 3, "--copy-of", str(self.template))
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertFalse((self.copy / "left-by-the-failure").exists())

    def test_a_prefix_the_session_did_not_copy_stays_after_a_pass(self):
        result = self.session(self.template, 0)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue((self.template / "ran-here").exists())
        self.assertNotIn("kept", result.stderr)


class TestSessionScreen(SessionCase):
    def test_the_display_has_the_size_asked_for_and_the_command_is_told_it(self):
        cases = [
            # (options, the size Xvfb is given, the size the command is told)
            ((), "1366x768x24", "1366x768"),
            (("--screen", "2560x1440"), "2560x1440x24", "2560x1440"),
            (("--screen", "3840x2160"), "3840x2160x24", "3840x2160"),
        ]
        for options, display, told in cases:
            with self.subTest(options):
                self.xvfb_arguments.unlink(missing_ok=True)
                result = self.session(self.template, 0, *options,
                                      command='echo "screen=$VANTOREL_SCREEN"')
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("-screen 0 %s " % display, self.xvfb_arguments.read_text())
                self.assertIn("screen=%s\n" % told, result.stdout)

    def test_a_screen_not_given_as_width_x_height_starts_nothing(self):
        for screen in ("2560", "2560x", "x1440", "0x768", "2560X1440", "2560x1440x24", "wide"):
            with self.subTest(screen):
                result = self.session(self.template, 0, "--screen", screen,
                                      command="echo ran")
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn(screen, result.stderr)
                self.assertNotIn("ran", result.stdout)
                self.assertFalse(self.xvfb_arguments.exists())


def gone(pid):
    """Whether process `pid` has ended (a zombie has)."""
    try:
        with open("/proc/%d/stat" % pid) as handle:
            return handle.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def end_if_running(pid):
    if not gone(pid):
        os.kill(pid, 9)


class WaylandSession(unittest.TestCase):
    """--window-manager mutter-wayland, with stand-ins for dbus-run-session, mutter, xprop, Xvfb
    and Wine's tools."""

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        here = pathlib.Path(self.folder.name)
        self.fakes = here / "fakes"
        write_fakes(self.fakes, (("Xvfb", FAKE_XVFB), ("wineserver", FAKE_WINESERVER),
                                 ("wine", FAKE_WINE), ("dbus-run-session", FAKE_DBUS_RUN_SESSION),
                                 ("mutter", FAKE_MUTTER), ("xprop", FAKE_XPROP)))
        self.log = here / "log"
        self.log.mkdir()
        self.server_folders = tempfile.TemporaryDirectory(prefix="vantorel-session-test-",
                                                          dir="/tmp")
        self.prefix = here / "prefix"
        write_prefix(self.prefix, self.server_folders.name)

    def tearDown(self):
        self.folder.cleanup()
        self.server_folders.cleanup()

    def session(self, status=0, mutter="", manager="mutter-wayland", **outer):
        """Runs a session whose command writes the environment it was given into the log and
        ends with `status`; `outer` is added to the session's own environment."""
        command = ('for name in DISPLAY XAUTHORITY WAYLAND_DISPLAY XDG_RUNTIME_DIR '
                   'DBUS_SESSION_BUS_ADDRESS; do echo "$name=${!name:-}"; done >"$STUB_LOG/seen"; '
                   '[ -z "${XAUTHORITY:-}" ] || [ -f "$XAUTHORITY" ] && : >"$STUB_LOG/authority"; '
                   'exit %d' % status)
        environment = dict(os.environ, PATH=f"{self.fakes}:{os.environ['PATH']}",
                           STUB_LOG=str(self.log), STUB_MUTTER=mutter, **outer)
        for name in ("DISPLAY", "WINEPREFIX", "VANTOREL_WINDOW_MANAGER", "WINEDEBUG",
                     "XAUTHORITY", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"):
            if name not in outer:
                environment.pop(name, None)
        return subprocess.run([str(TEST_SESSION), "--window-manager", manager, str(self.prefix),
                               "--", "bash", "-c", command], env=environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=120)

    def read(self, name):
        return (self.log / name).read_text()

    def seen(self):
        return dict(line.split("=", 1) for line in self.read("seen").splitlines())

    def test_the_command_and_wine_run_on_mutters_xwayland_in_a_runtime_folder_of_its_own(self):
        result = self.session(WAYLAND_DISPLAY="the-users-own")
        self.assertEqual(result.returncode, 0, result.stderr)
        seen = self.seen()
        self.assertEqual(seen["DISPLAY"], ":98")
        runtime = seen["XDG_RUNTIME_DIR"]
        self.assertTrue(runtime)
        # The authority file mutter made for its Xwayland, in that folder, and its bus.
        self.assertEqual(seen["XAUTHORITY"], runtime + "/.mutter-Xwaylandauth.STUB")
        self.assertTrue((self.log / "authority").exists())
        self.assertEqual(seen["DBUS_SESSION_BUS_ADDRESS"], "unix:path=%s/stub-bus" % runtime)
        # The session's own Wayland display, never the user's.
        self.assertEqual(seen["WAYLAND_DISPLAY"], "vantorel-wayland")
        self.assertEqual(self.read("runtime-mode").strip(), "700")
        self.assertFalse(os.path.exists(runtime), "the runtime folder is left behind")
        options = self.read("mutter-options").split()
        for option in ("--wayland", "--headless", "--wayland-display=vantorel-wayland",
                       "--sm-disable"):
            self.assertIn(option, options)
        self.assertEqual(options[options.index("--virtual-monitor") + 1], "1366x768")
        # Wine's services started on that display, and no Xvfb at all.
        self.assertEqual(set(self.read("wine-displays").split()), {":98"})
        self.assertFalse((self.log / "xvfb").exists(), "an Xvfb was started")

    def test_mutter_and_its_command_have_gone_once_the_session_ends(self):
        cases = [
            # (what mutter does, the command's exit status)
            ("quits when its command ends", "", 0),
            ("quits when its command ends, after a failure", "", 3),
            ("stays after its command", "stays", 0),
            ("stays after its command, after a failure", "stays", 3),
        ]
        for name, mutter, status in cases:
            with self.subTest(name):
                result = self.session(status, mutter)
                self.assertEqual(result.returncode, status, result.stderr)
                for what in ("mutter", "command"):
                    pid = int(self.read(what + ".pid"))
                    # A session that leaves it running fails, and does not leave it to others.
                    self.addCleanup(end_if_running, pid)
                    self.assertTrue(gone(pid), "mutter's %s (pid %d) is still running"
                                    % (what, pid))

    def test_a_mutter_that_does_not_start_fails_the_session_before_its_command(self):
        result = self.session(mutter="fails")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("mutter did not start", result.stderr)
        self.assertFalse((self.log / "seen").exists(), "the command ran")

    def test_a_manager_that_is_not_offered_is_refused(self):
        result = self.session(manager="weston")
        self.assertEqual(result.returncode, 2)
        self.assertIn("mutter-wayland", result.stderr)
        self.assertFalse((self.log / "mutter.pid").exists())


if __name__ == "__main__":
    unittest.main()
