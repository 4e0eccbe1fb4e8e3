"""How the end-to-end profiles read a Mesa release off the driver's version string: a development
or candidate build counts as the release it leads to, so the rows expect 1x anisotropy wherever
the program, by the same rule, shows it."""

import unittest

from profiles import froze_above_1x


class MesaRelease(unittest.TestCase):
    def test_each_version_string(self):
        cases = [
            # (the driver's version string, whether llvmpipe of that Mesa froze above 1x)
            ("4.5 (Compatibility Profile) Mesa 22.3.6", True),
            ("4.5 (Compatibility Profile) Mesa 21.3.0", True),
            ("4.5 (Compatibility Profile) Mesa 21.3.0-devel (git-1a2b3c4)", True),
            ("4.5 (Compatibility Profile) Mesa 21.3.0-rc1", True),
            ("4.5 (Compatibility Profile) Mesa 21.2.6", False),
            ("4.5 (Compatibility Profile) Mesa 24.3.4", True),
            ("4.5 (Compatibility Profile) Mesa 24.1", True),
            ("4.5 (Compatibility Profile) Mesa 25.0.0-rc3", True),
            ("4.5 (Compatibility Profile) Mesa 25.0.0-devel", True),
            ("4.5 (Compatibility Profile) Mesa 25.0.0~devel", True),
            ("4.5 (Compatibility Profile) Mesa 25.0.0~rc2-1", True),
            ("4.5 (Compatibility Profile) Mesa 25.0.0", False),
            ("4.5 (Compatibility Profile) Mesa 25.0.7-2~bpo12+1", False),
            ("4.5 (Compatibility Profile) Mesa 25.1.0-devel", False),
            ("4.5 (Compatibility Profile) Mesa 22.3.6.1", False),
            ("4.5 (Compatibility Profile)", False),
        ]
        for version, froze in cases:
            with self.subTest(version):
                self.assertEqual(froze_above_1x({"renderer": "llvmpipe (LLVM 15.0.6, 256 bits)",
                                                 "version": version}), froze)
        self.assertFalse(froze_above_1x({"renderer": "softpipe",
                                         "version": "3.3 (Core Profile) Mesa 22.3.6"}))


if __name__ == "__main__":
    unittest.main()
