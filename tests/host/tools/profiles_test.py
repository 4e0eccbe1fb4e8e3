"""How the end-to-end profiles read a Mesa release off the driver's version string: a development
or candidate build counts as the release it leads to, so the rows expect 1x anisotropy wherever
the program, by the same rule, shows it."""

import unittest

from profiles import PROFILES, driver_pattern, froze_above_1x, unproven_glsl_cap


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


class GlslCapRow(unittest.TestCase):
    """The 1.10 row under its override: Debian 12's Mesa refuses to link above 1.10, and the row
    must still see that there; Mesa 25.0.7 links 1.20 and 1.30 too, which the row accepts only
    with a note that 1.10 conformance is not proven."""

    def test_what_each_driver_links(self):
        row = PROFILES["gl20-glsl110"]
        mesa_22 = "2.0 Mesa 22.3.6"
        mesa_25 = "2.0 Mesa 25.0.7-2"
        cases = [
            # (version, GLSL versions linked, whether the row accepts them, whether it says
            # that 1.10 conformance is not proven)
            (mesa_22, "110", True, False),
            (mesa_22, "110,120", False, True),
            (mesa_22, "110,120,130", False, True),
            (mesa_22, "", False, True),
            ("2.0 (no Mesa release)", "110,120,130", False, True),
            (mesa_25, "110,120,130", True, True),
            (mesa_25, "110", True, False),
            (mesa_25, "120,130", False, True),
            (mesa_25, "", False, True),
        ]
        for version, linked, accepted, noted in cases:
            with self.subTest(version=version, linked=linked):
                facts = {"version": version, "glsl": linked}
                pattern = driver_pattern(row.driver["glsl"], facts)
                self.assertEqual(pattern.fullmatch(linked) is not None, accepted)
                note = unproven_glsl_cap(row, facts)
                self.assertEqual(note is not None, noted)
                if noted:
                    self.assertIn("not prove", note)
        self.assertIsNone(unproven_glsl_cap(PROFILES["llvmpipe"],
                                            {"version": mesa_25, "glsl": "110,120,130"}))


if __name__ == "__main__":
    unittest.main()
