"""tools/fetch-mesa-25's own decisions, without fetching anything: which archive the machine's apt
sources give it, and that a machine which cannot have that Mesa is told why with exit code 77
(CTest's skip), never 0."""

import contextlib
import io
import os
import shutil
import unittest

import tool_script

KEYRING = tool_script.KEYRING
SKIP = tool_script.SKIP


class FetchMesaCase(tool_script.ScriptCase):

    SCRIPT = "fetch-mesa-25"

    def run_main(self, *arguments):
        said = io.StringIO()
        with contextlib.redirect_stdout(said):
            code = self.script.main(list(arguments))
        return code, said.getvalue().strip()


class ArchiveLine(FetchMesaCase):

    def test_the_archive_for_bookworm_gives_its_backports(self):
        cases = [
            # deb822, as Debian 12 installs it: the security archive is another suite.
            ("debian.sources",
             "Types: deb\nURIs: http://security.mirror.example/debian-security\n"
             "Suites: bookworm-security\nComponents: main\nSigned-By: %s\n\n"
             "Types: deb\n# a comment\nURIs: http://mirror.example/debian\n"
             "Suites: bookworm bookworm-updates\nComponents: main\nSigned-By: %s\n"
             % (KEYRING, KEYRING),
             "deb [signed-by=%s] http://mirror.example/debian bookworm-backports main\n"
             % KEYRING),
            # A paragraph switched off, and one with a key of its own written in.
            ("mirror.sources",
             "Types: deb\nURIs: http://off.example/debian\nSuites: bookworm\nEnabled: no\n\n"
             "Types: deb-src deb\nURIs: http://mirror.example/debian/ http://other.example/d\n"
             "Suites: bookworm\nComponents: main\nSigned-By:\n -----BEGIN PGP PUBLIC KEY\n .\n",
             "deb http://mirror.example/debian bookworm-backports main\n"),
            # One-line form: comments, sources, another suite, then the archive with options.
            ("sources.list",
             "# deb http://commented.example/debian bookworm main\n"
             "deb-src http://src.example/debian bookworm main\n"
             "deb http://mirror.example/debian bookworm-updates main\n"
             "deb [arch=amd64 signed-by=%s] http://mirror.example/debian bookworm main contrib\n"
             % KEYRING,
             "deb [signed-by=%s] http://mirror.example/debian bookworm-backports main\n"
             % KEYRING),
        ]
        for name, text, expected in cases:
            with self.subTest(name=name):
                line, _ = self.script.archive_line([self.write(name, text)])
                self.assertEqual(line, expected)

    def test_sources_without_bookworm_are_no_archive_for_it(self):
        sources = self.write("trixie.sources", "Types: deb\nURIs: http://mirror.example/debian\n"
                             "Suites: trixie trixie-backports\nComponents: main\n")
        with self.assertRaises(self.script.Unavailable) as raised:
            self.script.archive_line([sources, os.path.join(self.folder, "missing.list")])
        self.assertIn("no Debian archive for bookworm", str(raised.exception))


class Unavailable(FetchMesaCase):

    def assertSkippedFor(self, reason):
        code, said = self.run_main(os.path.join(self.folder, "mesa"))
        self.assertEqual(code, SKIP, said)
        self.assertIn(reason, said)
        # The row asks afterwards and is told the same.
        code, again = self.run_main("--environment", os.path.join(self.folder, "mesa"))
        self.assertEqual((code, again), (SKIP, said))

    def test_another_system_is_skipped_saying_so(self):
        self.script.os_release = lambda: {"ID": "ubuntu", "VERSION_CODENAME": "jammy",
                                          "PRETTY_NAME": "Ubuntu 22.04.4 LTS"}
        self.assertSkippedFor("this is not Debian 12 (Ubuntu 22.04.4 LTS)")

    def test_debian_12_without_an_archive_in_its_sources_is_skipped_saying_so(self):
        self.script.os_release = lambda: {"ID": "debian", "VERSION_CODENAME": "bookworm"}
        self.script.apt_source_files = lambda: []
        self.assertSkippedFor("name no Debian archive for bookworm")

    @unittest.skipUnless(shutil.which("apt-get"), "apt-get is Debian's")
    def test_an_archive_that_does_not_answer_is_skipped_saying_so(self):
        self.script.os_release = lambda: {"ID": "debian", "VERSION_CODENAME": "bookworm"}
        # Nothing listens on the discard port of this machine.
        sources = self.write("sources.list", "deb http://127.0.0.1:9/debian bookworm main\n")
        self.script.apt_source_files = lambda: [sources]
        self.assertSkippedFor("the archive http://127.0.0.1:9/debian (from the machine's apt "
                              "sources) could not be read for bookworm-backports")

    def test_a_folder_never_fetched_into_is_a_failure(self):
        code, said = self.run_main("--environment", os.path.join(self.folder, "never"))
        self.assertEqual(code, 1, said)
        self.assertIn("holds no Mesa 25.0.7", said)


if __name__ == "__main__":
    unittest.main()
