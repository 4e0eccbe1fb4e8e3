"""The test session's copied prefix and its display, with stand-ins for Xvfb and Wine's tools: the
copy is removed once the command has passed, and kept and named when it has failed; a prefix the
session did not copy is never removed; the display has the size asked for."""

import os
import pathlib
import shutil
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[3]
TEST_SESSION = ROOT / "tools" / "test-session"

# A display number on the descriptor -displayfd names, then nothing until it is ended. Its
# arguments go to the file FAKE_XVFB_ARGUMENTS names, if any.
FAKE_XVFB = """#!/usr/bin/env bash
[ -z "${FAKE_XVFB_ARGUMENTS:-}" ] || echo "$*" >>"$FAKE_XVFB_ARGUMENTS"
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

FAKE_WINE = """#!/usr/bin/env bash
exit 0
"""


class SessionCase(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        here = pathlib.Path(self.folder.name)
        self.fakes = here / "fakes"
        self.fakes.mkdir()
        for name, text in (("Xvfb", FAKE_XVFB), ("wineserver", FAKE_WINESERVER),
                           ("wine", FAKE_WINE)):
            (self.fakes / name).write_text(text)
            (self.fakes / name).chmod(0o755)
        self.server_folders = tempfile.TemporaryDirectory(prefix="vantorel-session-test-",
                                                          dir="/tmp")
        # A whole prefix, as vantorel_prefix_complete sees one, with the one file a session's
        # command writes into its own prefix.
        self.template = here / "template"
        system = self.template / "drive_c" / "windows" / "system32"
        system.mkdir(parents=True)
        (system / "kernel32.dll").write_text("")
        (self.template / "system.reg").write_text("template\n")
        (self.template / "wineserver").write_text(
            os.path.basename(self.server_folders.name) + "\n")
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


if __name__ == "__main__":
    unittest.main()
