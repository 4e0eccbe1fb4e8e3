"""install-deps against stand-ins for dpkg-query, apt-cache and apt-get: a package that one
release's archive may no longer have is installed where the archive offers it and left out where
it does not, and nothing is asked of apt when nothing that can be had is missing."""

import os
import shutil
import subprocess
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools",
                      "install-deps")

# Each stand-in reads the case from the environment: STUB_MISSING the packages dpkg does not
# have installed (all others it has), STUB_OFFERED the ones with a candidate in apt's lists.
# apt-get writes each of its command lines to STUB_LOG.
STUBS = {
    "dpkg-query": """#!/bin/sh
for name in $STUB_MISSING; do [ "$name" = "$3" ] && exit 1; done
printf 'install ok installed'
""",
    "apt-cache": """#!/bin/sh
[ "$1" = policy ] || exit 1
echo "$2:"
for name in $STUB_OFFERED; do
    [ "$name" = "$2" ] && { echo "  Installed: (none)"; echo "  Candidate: 1.0-1"; exit 0; }
done
echo "  Installed: (none)"
echo "  Candidate: (none)"
""",
    "apt-get": """#!/bin/sh
echo "$*" >>"$STUB_LOG"
""",
    "id": """#!/bin/sh
echo 0
""",
    # A clang whose fuzzer runtime is there, so that no runtime package is looked for.
    "clang": """#!/bin/sh
case "$1" in
-print-file-name=*) echo /bin/sh ;;
*) echo 19.1.7 ;;
esac
""",
}


class OfferedPackages(unittest.TestCase):

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="install-deps-test-")
        self.addCleanup(shutil.rmtree, self.folder)
        self.bin = os.path.join(self.folder, "bin")
        os.mkdir(self.bin)
        for name, text in STUBS.items():
            path = os.path.join(self.bin, name)
            with open(path, "w") as handle:
                handle.write(text)
            os.chmod(path, 0o755)
        self.log = os.path.join(self.folder, "apt-get.log")

    def run_script(self, missing, offered):
        environment = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                           STUB_MISSING=" ".join(missing), STUB_OFFERED=" ".join(offered),
                           STUB_LOG=self.log)
        result = subprocess.run(["bash", SCRIPT], env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60,
                                check=False)
        said = result.stdout.decode("utf-8", "replace")
        self.assertEqual(result.returncode, 0, said)
        calls = []
        if os.path.exists(self.log):
            with open(self.log) as handle:
                calls = [line.split() for line in handle.read().splitlines()]
        return calls, said

    def test_each_case_installs_what_the_archive_has(self):
        # missing, offered, the packages installed (None: apt-get never runs), a word said.
        cases = [
            (["wine64"], [], None, ""),
            (["wine64"], ["wine64"], ["wine64"], ""),
            (["x11-apps", "wine64"], ["x11-apps"], ["x11-apps"],
             "wine64 is not in this archive"),
            (["x11-apps", "wine64"], ["x11-apps", "wine64"], ["x11-apps", "wine64"], ""),
            (["x11-apps"], ["x11-apps", "wine64"], ["x11-apps"], ""),
        ]
        for missing, offered, installed, said in cases:
            with self.subTest(missing=missing, offered=offered):
                if os.path.exists(self.log):
                    os.remove(self.log)
                calls, output = self.run_script(missing, offered)
                if installed is None:
                    self.assertEqual(calls, [], output)
                else:
                    self.assertEqual([call[0] for call in calls], ["update", "install"], output)
                    self.assertEqual(sorted(name for name in calls[1][1:]
                                            if not name.startswith("-")),
                                     sorted(installed), output)
                self.assertIn(said, output)


if __name__ == "__main__":
    unittest.main()
