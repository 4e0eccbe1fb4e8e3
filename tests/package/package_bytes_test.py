"""The zip's bytes: the same sources give the same zip wherever, whenever and by whomever they are
built. The packaged program carries no time, no debug information and no path of the build; the
entries are sorted, with the commit's time and fixed modes; SHA256SUMS inside and the checksum
beside the zip hold; and a second build of a copy of the sources in another folder gives the same
program and the same zip, byte for byte. A copy of the sources inside another git repository
takes no time from that repository: its zip needs SOURCE_DATE_EPOCH. Needs no display and no
Wine."""

import hashlib
import os
import shutil
import struct
import sys
import subprocess
import tempfile
import time
import unittest
import zipfile

CPACK = os.environ.get("VANTOREL_CPACK", "")
CPACK_CONFIG = os.environ.get("VANTOREL_CPACK_CONFIG", "")
VERSION = os.environ.get("VANTOREL_VERSION", "")
DEMO_EXE = os.environ.get("VANTOREL_DEMO_EXE", "")
SOURCE_DIR = os.environ.get("VANTOREL_SOURCE_DIR", "")
BINARY_DIR = os.environ.get("VANTOREL_BINARY_DIR", "")
CMAKE = os.environ.get("VANTOREL_CMAKE", "")
# How the build tree was configured, for the second build of the copy.
CONFIGURE = [item for item in os.environ.get("VANTOREL_CONFIGURE", "").split("|") if item]
BUILD_JOBS = "4"

NAME = "vantorel-demo-%s-win64" % VERSION
PROGRAM = "vantorel-demo.exe"
DATA_FILES = ["color_map.tga", "fragment_lighting_dir.glsl", "fragment_lighting_point.glsl",
              "fragment_lighting_spot.glsl"]
# The folder, then every file by name (upper case sorts first).
ENTRIES = [NAME + "/"] + [NAME + "/" + f
                          for f in ["LICENSE.txt", "SHA256SUMS"] + DATA_FILES + [PROGRAM]]
MODES = {NAME + "/": 0o40755, NAME + "/" + PROGRAM: 0o100755}
FILE_MODE = 0o100644


def environment_without_epoch():
    environment = dict(os.environ)
    environment.pop("SOURCE_DATE_EPOCH", None)
    return environment


def run_cpack(output, environment, config=CPACK_CONFIG):
    return subprocess.run([CPACK, "--config", config, "-B", output], env=environment,
                          capture_output=True, text=True, timeout=600)


def make_zip(output, environment, config=CPACK_CONFIG):
    """Runs cpack with config into the folder output; returns the zip's path and what cpack
    printed."""
    run = run_cpack(output, environment, config)
    if run.returncode != 0:
        raise AssertionError("cpack failed (%d):\n%s%s" % (run.returncode, run.stdout, run.stderr))
    return os.path.join(output, NAME + ".zip"), run.stdout


def git(*arguments, cwd=SOURCE_DIR, environment=None):
    return subprocess.run(["git"] + list(arguments), cwd=cwd, check=True, capture_output=True,
                          text=True, env=environment).stdout.strip()


def commit_time():
    return int(git("log", "-1", "--format=%ct"))


def make_repository_around(folder, date):
    """Makes `folder` a git repository whose one commit was made at `date` (ISO 8601)."""
    environment = dict(os.environ, GIT_AUTHOR_DATE=date, GIT_COMMITTER_DATE=date)
    git("init", "-q", cwd=folder)
    with open(os.path.join(folder, "notes.txt"), "w") as f:
        f.write("someone's home folder, kept in git\n")
    git("add", "notes.txt", cwd=folder)
    git("-c", "user.name=Someone", "-c", "user.email=someone@example.invalid", "commit", "-q",
        "-m", "notes", cwd=folder, environment=environment)


def zip_time(epoch):
    """What a zip entry holds for epoch: UTC to the even second below, from 1980 on."""
    stamp = time.gmtime(epoch)[:6]
    return max(stamp[:5] + (stamp[5] & ~1,), (1980, 1, 1, 0, 0, 0))


def pe_image(data):
    """The PE header's time stamp, the COFF symbol table's offset and count, and the sections as
    {name: raw bytes} (long names, "/n", looked up in the string table after the symbols)."""
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    _, count, stamp, symbols, symbol_count, optional_size, _ = struct.unpack_from(
        "<HHIIIHH", data, header + 4)
    strings = symbols + 18 * symbol_count
    sections = {}
    for index in range(count):
        raw_name, _, _, size, offset = struct.unpack_from(
            "<8sIIII", data, header + 24 + optional_size + 40 * index)
        name = raw_name.rstrip(b"\0").decode("ascii")
        if name.startswith("/"):
            start = strings + int(name[1:])
            name = data[start:data.index(b"\0", start)].decode("ascii")
        sections[name] = data[offset:offset + size]
    return stamp, symbols, symbol_count, sections


def read(path):
    with open(path, "rb") as f:
        return f.read()


def tree_paths():
    """The absolute paths of the source and build trees, as they may be spelled."""
    paths = set()
    for path in (SOURCE_DIR, BINARY_DIR):
        paths.update({path, os.path.realpath(path)})
    return sorted(paths, key=len)


class PackageBytes(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        missing = [name for name, value in (("VANTOREL_CPACK", CPACK),
                                            ("VANTOREL_DEMO_EXE", DEMO_EXE),
                                            ("VANTOREL_SOURCE_DIR", SOURCE_DIR),
                                            ("VANTOREL_CMAKE", CMAKE)) if not value]
        if missing:
            raise RuntimeError("these tests run through CTest; missing: " + ", ".join(missing))
        cls.out = tempfile.mkdtemp(prefix="vantorel-package-bytes-")
        cls.archive, cls.cpack_output = make_zip(cls.out, environment_without_epoch())
        with zipfile.ZipFile(cls.archive) as package:
            cls.infos = package.infolist()
            cls.contents = {info.filename: package.read(info) for info in cls.infos}
        cls.program = cls.contents[NAME + "/" + PROGRAM]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, True)

    def test_entries_in_order_with_the_commit_time_and_fixed_modes(self):
        self.assertEqual([info.filename for info in self.infos], ENTRIES)
        expected_time = zip_time(commit_time())
        for info in self.infos:
            with self.subTest(entry=info.filename):
                self.assertEqual(info.date_time, expected_time)
                self.assertEqual(info.create_system, 3)  # Unix: unzip restores the modes
                self.assertEqual(info.external_attr >> 16, MODES.get(info.filename, FILE_MODE))
                self.assertEqual(info.extra, b"")

    def test_licence_is_the_mit_licence_with_cr_lf_line_ends(self):
        # Notepad before Windows 10 1809 shows a text with bare line feeds as one line.
        licence = self.contents[NAME + "/LICENSE.txt"]
        self.assertTrue(licence.startswith(b"MIT License\r\n"), licence[:40])
        self.assertTrue(licence.endswith(b"\r\n"), licence[-40:])
        self.assertEqual(licence.count(b"\n"), licence.count(b"\r\n"), "a bare line feed")
        self.assertEqual(licence.count(b"\r"), licence.count(b"\r\n"), "a bare carriage return")
        # Line for line the committed licence, whose own line ends stay line feeds.
        committed = read(os.path.join(SOURCE_DIR, "LICENSE"))
        self.assertNotIn(b"\r", committed)
        self.assertEqual(licence.split(b"\r\n"), committed.split(b"\n"))

    def test_cpack_says_which_commit_gave_the_time(self):
        self.assertIn("Zip entries dated %d (seconds since 1970): the time of commit %s"
                      % (commit_time(), git("rev-parse", "HEAD")), self.cpack_output)

    def test_sums_inside_list_every_file_and_hold_and_the_sum_beside_holds(self):
        listed = {}
        for line in self.contents[NAME + "/SHA256SUMS"].decode("ascii").splitlines():
            digest, name = line.split("  ", 1)
            listed[name] = digest
        held = {name[len(NAME) + 1:]: data for name, data in self.contents.items()
                if not name.endswith("/") and not name.endswith("/SHA256SUMS")}
        self.assertEqual(sorted(listed), sorted(held))
        for name, data in held.items():
            self.assertEqual(listed[name], hashlib.sha256(data).hexdigest(), name)

        # And as a user checks them: sha256sum -c on the unpacked folder and beside the zip.
        unpacked = os.path.join(self.out, "unpacked")
        with zipfile.ZipFile(self.archive) as package:
            package.extractall(unpacked)
        for folder, sums in ((os.path.join(unpacked, NAME), "SHA256SUMS"),
                             (self.out, NAME + ".zip.sha256")):
            check = subprocess.run(["sha256sum", "--strict", "-c", sums], cwd=folder,
                                   capture_output=True, text=True)
            self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        self.assertEqual(read(os.path.join(self.out, NAME + ".zip.sha256")).decode("ascii"),
                         "%s  %s.zip\n" % (hashlib.sha256(read(self.archive)).hexdigest(), NAME))

    def test_packaged_program_is_the_built_one_without_time_symbols_or_paths(self):
        stamp, symbols, symbol_count, sections = pe_image(self.program)
        self.assertEqual(stamp, 0, "the PE header carries a time")
        self.assertEqual((symbols, symbol_count), (0, 0), "the program carries its symbols")
        self.assertEqual([name for name in sections if name.startswith(".debug")], [])
        for path in tree_paths():
            for spelling in (path.encode("utf-8"), path.encode("utf-16-le")):
                self.assertFalse(spelling in self.program, "the program names %s" % path)

        # Stripped, not built again: every section it has is the build tree's program's.
        built = pe_image(read(DEMO_EXE))[3]
        for name, data in sections.items():
            self.assertEqual(data, built[name], "section %s differs from the built one" % name)

    def test_build_tree_program_keeps_its_debug_information_without_time_or_paths(self):
        built = read(DEMO_EXE)
        stamp, _, symbol_count, sections = pe_image(built)
        self.assertEqual(stamp, 0, "the linker wrote its time into the PE header")
        self.assertGreater(symbol_count, 0)
        self.assertIn(".debug_info", sections)
        for path in tree_paths():
            self.assertFalse(path.encode("utf-8") in built, "the debug information names %s" % path)

    def test_zip_times_and_modes_fixed_whatever_the_input(self):
        # Times from the epoch alone, to the even second and from 1980 on; modes from whether the
        # owner may execute, not from the user's mask.
        folder = os.path.join(self.out, "fixture")
        for name, mode in (("sub/file", 0o600), ("tool", 0o700)):
            path = os.path.join(folder, "input", name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(name)
            os.chmod(path, mode)
        os.utime(os.path.join(folder, "input", "tool"), (0, 0))
        modes = {"t/": 0o40755, "t/SHA256SUMS": 0o100644, "t/sub/": 0o40755,
                 "t/sub/file": 0o100644, "t/tool": 0o100755}
        script = os.path.join(SOURCE_DIR, "tools", "package-zip.py")
        for epoch, expected in ((1797919915, (2026, 12, 22, 6, 11, 54)),
                                (1797919914, (2026, 12, 22, 6, 11, 54)),
                                (0, (1980, 1, 1, 0, 0, 0))):
            with self.subTest(epoch=epoch):
                output = os.path.join(folder, "t.zip")
                subprocess.run([sys.executable, script, "--time", str(epoch),
                                os.path.join(folder, "input"), output], check=True)
                with zipfile.ZipFile(output) as package:
                    self.assertEqual([(info.filename, info.date_time, info.external_attr >> 16)
                                      for info in package.infolist()],
                                     [(name, expected, mode) for name, mode in modes.items()])

    def test_no_zip_and_no_checksum_when_the_time_is_not_a_number(self):
        output = os.path.join(self.out, "failed")
        os.makedirs(output)
        stale = os.path.join(output, NAME + ".zip.sha256")
        with open(stale, "w") as f:
            f.write("an older package's sum\n")
        run = subprocess.run([CPACK, "--config", CPACK_CONFIG, "-B", output],
                             env=dict(os.environ, SOURCE_DATE_EPOCH="yesterday"),
                             capture_output=True, text=True, timeout=600)
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("SOURCE_DATE_EPOCH is not a number", run.stdout + run.stderr)
        self.assertEqual(sorted(os.listdir(output)), ["_CPack_Packages"])

    def test_a_copy_built_in_another_folder_gives_the_same_program_and_zip(self):
        work = tempfile.mkdtemp(prefix="vantorel-second-build-of-the-same-sources-")
        self.addCleanup(shutil.rmtree, work, True)
        # The copy lies inside someone else's repository, whose last commit is from 2001.
        make_repository_around(work, "2001-02-03T04:05:06Z")
        copy = os.path.join(work, "sources")
        shutil.copytree(SOURCE_DIR, copy, symlinks=True,
                        ignore=lambda folder, names: [".git", "build"] if folder == SOURCE_DIR
                        else [])
        build = os.path.join(work, "b")
        # Another folder, another user's file modes, another time of day.
        configure = [CMAKE, "-S", copy, "-B", build, "-DVANTOREL_TESTS=OFF"] + [
            item.replace("@SOURCE_DIR@", copy) for item in CONFIGURE]
        old_mask = os.umask(0o077)
        try:
            build_program = [CMAKE, "--build", build, "--target", "vantorel-demo", "-j", BUILD_JOBS]
            configured = subprocess.run(configure, check=True, capture_output=True, text=True,
                                        timeout=1200)
            subprocess.run(build_program, check=True, stdout=subprocess.DEVNULL, timeout=1200)
            # Without SOURCE_DATE_EPOCH there is no time to give the zip, and no zip.
            refused = os.path.join(work, "refused")
            run = run_cpack(refused, environment_without_epoch(),
                            os.path.join(build, "CPackConfig.cmake"))
            second_zip, _ = make_zip(os.path.join(work, "out"),
                                     dict(os.environ, SOURCE_DATE_EPOCH=str(commit_time())),
                                     os.path.join(build, "CPackConfig.cmake"))
        finally:
            os.umask(old_mask)

        self.assertIn("the zip needs SOURCE_DATE_EPOCH", " ".join(configured.stdout.split()))
        self.assertNotEqual(run.returncode, 0, run.stdout)
        said = " ".join((run.stdout + run.stderr).split())  # CMake wraps its error messages
        self.assertIn("%s lies inside the git work tree %s" % (copy, work), said)
        self.assertIn("the zip needs SOURCE_DATE_EPOCH", said)
        self.assertFalse(os.path.exists(os.path.join(refused, NAME + ".zip")))
        self.assertFalse(os.path.exists(os.path.join(refused, NAME + ".zip.sha256")))

        self.assertEqual(hashlib.sha256(read(os.path.join(build, PROGRAM))).hexdigest(),
                         hashlib.sha256(read(DEMO_EXE)).hexdigest(), "the built programs differ")
        self.assertEqual(hashlib.sha256(read(second_zip)).hexdigest(),
                         hashlib.sha256(read(self.archive)).hexdigest(), "the zips differ")


if __name__ == "__main__":
    unittest.main()
