"""install-deps against stand-ins for dpkg-query, apt-cache and apt-get: a package that one
release's archive may no longer have is installed where the archive offers it and left out where
it does not, nothing is asked of apt when nothing that can be had is missing, and the run command
on a machine with nothing installed asks for the runtime set alone, the tests' set for more."""

import os
import shutil
import subprocess
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools")
SCRIPT = os.path.join(TOOLS, "install-deps")

# What building, running (on a display or a virtual one with its screenshot) and zipping the
# program need on Debian, and nothing more: no test framework, debugger, linter, second compiler
# or window manager lands on a user's desktop for the sake of running the demo.
RUNTIME_SET = {"cmake", "ninja-build", "g++-mingw-w64-x86-64-posix", "wine", "wine64",
               "libgl1-mesa-dri", "fonts-liberation", "python3", "xvfb", "imagemagick",
               "xdotool"}
# Among what the tests need on top of it.
TEST_TOOLS = {"googletest", "clang", "clang-format", "shellcheck", "lld", "llvm", "gdb", "g++",
              "openbox", "metacity", "mutter", "dbus-daemon"}

# Each stand-in reads the case from the environment: STUB_MISSING the packages dpkg does not
# have installed (all others it has; "*" none at all), STUB_OFFERED the ones with a candidate in
# apt's lists ("*" every one).
# apt-get writes each of its command lines to STUB_LOG.
STUBS = {
    "dpkg-query": """#!/bin/sh
set -f
for name in $STUB_MISSING; do [ "$name" = "$3" ] || [ "$name" = "*" ] && exit 1; done
printf 'install ok installed'
""",
    "apt-cache": """#!/bin/sh
[ "$1" = policy ] || exit 1
set -f
echo "$2:"
for name in $STUB_OFFERED; do
    if [ "$name" = "$2" ] || [ "$name" = "*" ]; then
        echo "  Installed: (none)"; echo "  Candidate: 1.0-1"; exit 0
    fi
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


class InstallDepsCase(unittest.TestCase):
    """install-deps, or a command that runs it, with the stand-ins first on the path."""

    expected_status = 0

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

    def run_script(self, missing, offered, command=(SCRIPT,)):
        environment = dict(os.environ, PATH=self.bin + os.pathsep + os.environ["PATH"],
                           STUB_MISSING=" ".join(missing), STUB_OFFERED=" ".join(offered),
                           STUB_LOG=self.log)
        environment.pop("DISPLAY", None)
        result = subprocess.run(["bash"] + list(command), env=environment, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60,
                                check=False)
        said = result.stdout.decode("utf-8", "replace")
        self.assertEqual(result.returncode, self.expected_status, said)
        calls = []
        if os.path.exists(self.log):
            with open(self.log) as handle:
                calls = [line.split() for line in handle.read().splitlines()]
        return calls, said


class OfferedPackages(InstallDepsCase):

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


class PackageSets(InstallDepsCase):
    """On a machine with none of the packages installed."""

    def installed_by(self, command):
        calls, output = self.run_script(["*"], ["*"], command)
        self.assertEqual([call[0] for call in calls], ["update", "install"], output)
        return {name for name in calls[1][1:] if not name.startswith("-")}, output

    def test_the_runtime_set_alone_with_the_option(self):
        installed, output = self.installed_by([SCRIPT, "--runtime"])
        self.assertEqual(installed, RUNTIME_SET, output)

    def test_the_test_set_too_without_it(self):
        installed, output = self.installed_by([SCRIPT])
        self.assertLessEqual(RUNTIME_SET | TEST_TOOLS, installed, output)

    def test_the_run_command_installs_the_runtime_set_alone(self):
        # run-demo in a copy of tools/ whose cmake stands in for the build and ends the run.
        tools = os.path.join(self.folder, "sources", "tools")
        shutil.copytree(os.path.join(TOOLS, "lib"), os.path.join(tools, "lib"))
        for name in ("run-demo", "install-deps"):
            shutil.copy2(os.path.join(TOOLS, name), tools)
        with open(os.path.join(self.bin, "cmake"), "w") as handle:
            handle.write("#!/bin/sh\necho \"cmake $*\" >>\"$STUB_LOG.cmake\"\nexit 3\n")
        os.chmod(os.path.join(self.bin, "cmake"), 0o755)
        self.expected_status = 3
        installed, output = self.installed_by([os.path.join(tools, "run-demo")])
        self.assertEqual(installed, RUNTIME_SET, output)
        with open(self.log + ".cmake") as handle:
            self.assertEqual(handle.read(), "cmake --preset program\n", output)


if __name__ == "__main__":
    unittest.main()
