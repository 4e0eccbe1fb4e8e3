"""The Windows package: cpack's zip holds exactly the program, its four data files, the licence
and their SHA256SUMS, and the program started from an unpacked copy shows its window and ends with 0 on
ESC. (tests/package/package_bytes_test.py checks the zip's bytes.)"""

import os
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from demo_harness import DemoTestCase

CPACK = os.environ.get("VANTOREL_CPACK", "")
CPACK_CONFIG = os.environ.get("VANTOREL_CPACK_CONFIG", "")
VERSION = os.environ.get("VANTOREL_VERSION", "")

CONTENTS = {"vantorel-demo.exe", "LICENSE.txt", "color_map.tga", "fragment_lighting_dir.glsl",
            "fragment_lighting_point.glsl", "fragment_lighting_spot.glsl", "SHA256SUMS"}


class Package(DemoTestCase):

    def test_zip_holds_the_program_and_its_data_and_runs_unpacked(self):
        out = tempfile.mkdtemp(prefix="vantorel-package-")
        self.addCleanup(shutil.rmtree, out, True)
        subprocess.run([CPACK, "--config", CPACK_CONFIG, "-B", out], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)
        name = "vantorel-demo-%s-win64" % VERSION
        archive = os.path.join(out, name + ".zip")
        self.assertTrue(os.path.isfile(archive), os.listdir(out))

        with zipfile.ZipFile(archive) as package:
            files = [entry for entry in package.namelist() if not entry.endswith("/")]
            self.assertEqual(sorted(files), sorted(name + "/" + f for f in CONTENTS))
            unpacked = os.path.join(out, "unpacked")
            package.extractall(unpacked)
        folder = os.path.join(unpacked, name)
        with open(os.path.join(folder, "color_map.tga"), "rb") as packed, \
                open(os.path.join(os.environ["VANTOREL_DATA_DIR"], "color_map.tga"), "rb") as data:
            self.assertEqual(packed.read(), data.read())
        with open(os.path.join(folder, "LICENSE.txt"), encoding="utf-8") as licence:
            self.assertIn("MIT License", licence.read())

        run = self.launch_and_show(exe=os.path.join(folder, "vantorel-demo.exe"), workdir=folder)
        self.assertEqual(run.window["title"], "Vantorel Demo")
        run.key("Escape")
        self.assertEqual(run.wait_exit(30), 0)
        self.assertCleanLog(run)


if __name__ == "__main__":
    unittest.main()
