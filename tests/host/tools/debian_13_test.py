"""tools/debian-13's own decisions, without making a root: which archive the machine's apt
sources give it, that a machine which cannot have the root is told why with exit code 77, that
only a finished root is ever used, and which tests it runs inside."""

import contextlib
import io
import os
import re
import shutil
import unittest
from unittest import mock

import tool_script

KEYRING = tool_script.KEYRING
SKIP = tool_script.SKIP


class Debian13Case(tool_script.ScriptCase):

    SCRIPT = "debian-13"

    def setUp(self):
        super().setUp()
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        os.environ["VANTOREL_CACHE_DIR"] = os.path.join(self.folder, "cache")
        os.environ.pop("VANTOREL_APT_SOURCES", None)
        self.cache = os.path.join(self.folder, "cache", "debian-13")

    def run_main(self, *arguments):
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            code = self.script.main(list(arguments))
        return code, said.getvalue().strip()

    def leftovers(self):
        return sorted(name for name in os.listdir(self.cache) if name.startswith("root"))


class Archive(Debian13Case):

    def test_the_first_debian_archive_of_the_sources_is_taken(self):
        cases = [
            # This machine's kind: another vendor's entries, then the security archive, then the
            # archive itself.
            ([("vendor.list", "deb https://vendor.example/apt cloud-sdk-bookworm main\n"),
              ("node.sources", "Types: deb\nURIs: https://node.example/node_20.x\n"
                               "Suites: nodistro\nComponents: main\n"),
              ("debian.sources",
               "Types: deb\nURIs: http://security.example/debian-security\n"
               "Suites: bookworm-security\nComponents: main\nSigned-By: %s\n\n"
               "Types: deb\nURIs: http://mirror.example/debian/\n"
               "Suites: bookworm bookworm-updates\nComponents: main\nSigned-By: %s\n"
               % (KEYRING, KEYRING))],
             ("http://mirror.example/debian", KEYRING)),
            # Debian 13's own sources, with a switched-off paragraph and a key written in.
            ([("debian.sources",
               "Types: deb\nURIs: http://off.example/debian\nSuites: trixie\nEnabled: no\n\n"
               "Types: deb-src deb\nURIs: http://mirror.example/debian\nSuites: trixie\n"
               "Components: main\nSigned-By:\n -----BEGIN PGP PUBLIC KEY\n .\n")],
             ("http://mirror.example/debian", "")),
            # The one-line form: comments and sources lines are no archive.
            ([("sources.list",
               "# deb http://commented.example/debian trixie main\n"
               "deb-src http://src.example/debian bookworm main\n"
               "deb [arch=amd64 signed-by=%s] http://mirror.example/debian sid main\n"
               % KEYRING)],
             ("http://mirror.example/debian", KEYRING)),
        ]
        for files, expected in cases:
            with self.subTest(files=[name for name, _ in files]):
                paths = [self.write(name, text) for name, text in files]
                self.assertEqual(self.script.archive(paths), expected)

    def test_sources_with_no_debian_archive_are_a_reason_to_skip(self):
        vendor = self.write("vendor.list", "deb https://vendor.example/apt cloud-sdk-bookworm "
                                           "main\ndeb http://security.example/d bookworm-security"
                                           " main\n")
        missing = os.path.join(self.folder, "missing.list")
        with self.assertRaises(self.script.Unavailable) as raised:
            self.script.archive([vendor, missing])
        self.assertIn("name no Debian archive", str(raised.exception))


class Skipped(Debian13Case):

    def setUp(self):
        super().setUp()
        # Sources with no Debian archive: a check that lets a run through ends there, never on
        # the machine's own archive.
        os.environ["VANTOREL_APT_SOURCES"] = self.write(
            "vendor.list", "deb https://vendor.example/apt nodistro main\n")

    def assertSkippedFor(self, reason):
        code, said = self.run_main("--root-only")
        self.assertEqual(code, SKIP, said)
        self.assertIn(reason, said)
        self.assertTrue(said.startswith("debian-13 skipped: "), said)
        # Nothing half-made stays behind.
        self.assertEqual(self.leftovers(), [])

    def test_a_user_who_is_not_root_is_told_so(self):
        with mock.patch("os.geteuid", return_value=1000):
            self.assertSkippedFor("needs root")

    def test_a_missing_tool_is_named(self):
        found = {"apt-get", "dpkg-deb", "unshare", "chroot"}
        with mock.patch("os.geteuid", return_value=0), \
                mock.patch("shutil.which", lambda tool: "/usr/bin/" + tool if tool in found
                           else None):
            self.assertSkippedFor("wget is missing here")

    @unittest.skipUnless(shutil.which("apt-get"), "apt-get is Debian's")
    def test_an_archive_that_does_not_answer_is_skipped_saying_so(self):
        self.script.check_machine = lambda: None
        # Nothing listens on the discard port of this machine.
        os.environ["VANTOREL_APT_SOURCES"] = self.write(
            "closed.sources", "Types: deb\nURIs: http://127.0.0.1:9/debian\nSuites: bookworm\n"
                              "Components: main\n")
        self.assertSkippedFor("the archive http://127.0.0.1:9/debian (from the apt sources) "
                              "could not be read for trixie")


class Cache(Debian13Case):
    """A root is used only once it is complete, and one cut short is made again."""

    def setUp(self):
        super().setUp()
        os.makedirs(self.cache)
        self.root = os.path.join(self.cache, "root")
        self.script.check_machine = lambda: None
        os.environ["VANTOREL_APT_SOURCES"] = self.write(
            "sources.list", "deb http://mirror.example/debian bookworm main\n")
        self.made = []
        # debootstrap stands in as a folder of its own, and its run as making the target.
        self.script.fetch_debootstrap = lambda work, uri, key: os.path.join(work, "debootstrap")

        def debootstrap(command, log, seconds, **options):
            self.assertEqual(command[-3:-2], ["trixie"])
            os.makedirs(os.path.join(command[-2], "etc"))
            self.made.append(command[-2])
            return 0
        self.script.run = debootstrap

    def make(self):
        return self.script.make_root(self.cache, self.folder, os.path.join(self.folder, "log"))

    def test_a_complete_root_is_used_as_it_is(self):
        os.makedirs(self.root)
        self.write(os.path.join(self.root, ".vantorel-root-complete"), "trixie\n")
        self.write(os.path.join(self.root, "kept"), "")
        self.assertEqual(self.make(), self.root)
        self.assertEqual(self.made, [])
        self.assertTrue(os.path.exists(os.path.join(self.root, "kept")))

    def test_a_root_cut_short_is_made_again(self):
        os.makedirs(os.path.join(self.root, "etc"))
        self.write(os.path.join(self.root, "stale"), "")
        self.script.install_deps = lambda root, repository, log: None
        self.assertEqual(self.make(), self.root)
        self.assertEqual(len(self.made), 1)
        self.assertFalse(os.path.exists(os.path.join(self.root, "stale")))
        self.assertTrue(os.path.isfile(os.path.join(self.root, ".vantorel-root-complete")))
        self.assertEqual(self.leftovers(), ["root"])

    def test_a_root_whose_packages_did_not_install_is_never_put_in_place(self):
        def install_deps(root, repository, log):
            # The root being made is not the cached one yet.
            self.assertFalse(os.path.exists(self.root))
            raise SystemExit("install-deps failed")
        self.script.install_deps = install_deps
        with self.assertRaises(SystemExit):
            self.make()
        self.assertEqual(len(self.made), 1)
        self.assertEqual(self.leftovers(), [])


class SourceCopy(Debian13Case):
    """The root's copy of the sources follows the work tree and keeps its build trees, so that
    a second run in the same root builds only what changed."""

    def setUp(self):
        super().setUp()
        self.repository = os.path.join(self.folder, "repository")
        self.target = os.path.join(self.folder, "root-src")
        os.makedirs(os.path.join(self.repository, "src"))
        self.put(self.repository, "src/kept.cpp", "int kept;\n")
        self.put(self.repository, "src/changed.cpp", "int before;\n")
        self.put(self.repository, "src/removed.cpp", "int removed;\n")
        self.put(self.repository, "tools/script", "#!/bin/sh\n")
        os.chmod(os.path.join(self.repository, "tools/script"), 0o755)
        # A copy of the sources that is no git clone: every file but the build trees counts.
        self.script.copy_sources(self.repository, self.target)
        self.put(self.target, "build/windows/object.obj", "built\n")
        self.put(self.target, "build/windows/wineprefix/system.reg", "registry\n")
        self.old = 1_000_000_000
        for name in ("src/kept.cpp", "src/changed.cpp", "build/windows/object.obj"):
            os.utime(os.path.join(self.target, name), (self.old, self.old))

    def put(self, base, name, text):
        path = os.path.join(base, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as handle:
            handle.write(text)

    def read(self, name):
        with open(os.path.join(self.target, name)) as handle:
            return handle.read()

    def test_a_second_copy_changes_only_what_changed(self):
        self.put(self.repository, "src/changed.cpp", "int after;\n")
        os.remove(os.path.join(self.repository, "src/removed.cpp"))
        self.put(self.repository, "src/added.cpp", "int added;\n")
        self.script.copy_sources(self.repository, self.target)

        mtime = lambda name: os.stat(os.path.join(self.target, name)).st_mtime
        self.assertEqual(mtime("src/kept.cpp"), self.old, "an unchanged file was written again")
        self.assertGreater(mtime("src/changed.cpp"), self.old,
                           "a changed file kept its old time, so nothing would rebuild it")
        self.assertEqual(self.read("src/changed.cpp"), "int after;\n")
        self.assertEqual(self.read("src/added.cpp"), "int added;\n")
        self.assertFalse(os.path.exists(os.path.join(self.target, "src/removed.cpp")))
        self.assertTrue(os.access(os.path.join(self.target, "tools/script"), os.X_OK))

    def test_the_build_trees_survive(self):
        self.script.copy_sources(self.repository, self.target)
        self.assertEqual(self.read("build/windows/object.obj"), "built\n")
        self.assertEqual(self.read("build/windows/wineprefix/system.reg"), "registry\n")


class Selection(Debian13Case):

    LISTING = """Test project /src/build/windows
  Test   #1: PixelFormatDescriptors.AreTheTablesFieldForField/VistaWithMultisampling
  Test   #2: WindowProcedure.Keys
  Test   #3: e2e.startup
  Test   #4: e2e.keys
  Test   #5: e2e.mouse
  Test   #6: e2e.failures
  Test   #7: e2e.idle
  Test   #8: e2e.package
  Test   #9: e2e.grazing_view
  Test  #10: e2e.window_manager.openbox
  Test  #11: e2e.window_manager.metacity
  Test  #16: e2e.window_manager.mutter
  Test  #17: e2e.window_manager.mutter-wayland
  Test  #12: e2e.dpi
  Test  #13: e2e.profile.llvmpipe
  Test  #14: e2e.profile.mesa-25.setup
  Test  #15: package.bytes

Total Tests: 17
"""

    def test_the_windows_tier_and_the_modules_a_newer_system_changes(self):
        self.assertEqual(self.script.windows_tests(self.LISTING), [
            "PixelFormatDescriptors.AreTheTablesFieldForField/VistaWithMultisampling",
            "WindowProcedure.Keys", "e2e.startup", "e2e.keys", "e2e.mouse", "e2e.failures",
            "e2e.idle", "e2e.grazing_view", "e2e.window_manager.openbox",
            "e2e.window_manager.metacity", "e2e.window_manager.mutter-wayland"])

    def test_the_expression_matches_exactly_the_names_given(self):
        names = ["Pixel.Formats/Vista+4", "e2e.keys", "a(b)|c"]
        expression = re.compile(self.script.exact_names(names))
        for name, matched in [("Pixel.Formats/Vista+4", True), ("e2e.keys", True),
                              ("a(b)|c", True), ("e2e.keys.more", False), ("e2eXkeys", False),
                              ("Pixel.Formats/Vista4", False), ("c", False), ("a(b)", False)]:
            with self.subTest(name=name):
                self.assertEqual(bool(expression.search(name)), matched)


if __name__ == "__main__":
    unittest.main()
