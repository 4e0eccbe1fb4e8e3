"""The driver and system profiles the real program is run in: one row each, with the environment
that makes it (Mesa's and Wine's own switches; nothing in the program is faked) and what the
program must show there.

Each expected value lives in its row, so that one edit changes it; the anisotropy level on
llvmpipe, which four rows show, is the one constant LLVMPIPE_ANISOTROPY. OFFERED stands for what
the row's driver offers, as win-probe reads it under a context of its own in the same environment:
the first sample count of 16, 8, 4, 2, 1 for which wglChoosePixelFormatARB names a format (1 when
none does), and GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT when GL_EXT_texture_filter_anisotropic is there
(1 when it is not). A row whose driver the program treats differently (a level it caps, say)
states its own number instead.
"""

import re
from collections import namedtuple

OFFERED = "offered"

PIXEL_FORMAT_WINDOW_OPENGL = 0x24  # PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL
PIXEL_FORMAT_DOUBLE_BUFFERED = 0x25  # ... | PFD_DOUBLEBUFFER
PIXEL_FORMAT_COMPOSITED = 0x8025  # ... | PFD_SUPPORT_COMPOSITION
ANTIALIASED_QUALITY = 4
CLEARTYPE_QUALITY = 5

Profile = namedtuple("Profile", [
    "name",
    # Added to the program's environment (and the probe's).
    "environment",
    # Wine's Windows version (HKCU\Software\Wine, Version), set in the row's own prefix; None
    # keeps the prefix's default (Windows 7).
    "wine_version",
    # win-probe driver facts (see tools/win-probe) and the regular expression each must match
    # in full: what makes the row the profile it claims to be.
    "driver",
    # The status block's sample count and anisotropic filtering level: a number or OFFERED.
    "multisample",
    "anisotropy",
    # The row whose driver the traced run uses instead of this row's own (None: its own), for a
    # choice that shows only on another path: the main window asks for an ordinary pixel format
    # only on a driver without multisample formats.
    "traced_on",
    # dwFlags of the ordinary pixel format the main window asks for on a driver that offers no
    # multisample format (see multisample_found); on one that does, it asks for none.
    "main_pixel_format_flags",
    # lfQuality of the overlay font's request.
    "font_quality",
    # The tools/ script that provides the row's driver (None: the system's own): run with a
    # folder of the build tree, it fetches the driver there, and with --environment before the
    # folder it prints the variables that load it; exit code 77 says this machine cannot have it.
    "setup",
    # Whether the row also puts the full-screen program into e2e.grazing_view's view, where
    # llvmpipe froze above 1x, and sees it keep drawing at the row's level.
    "grazing_view",
], defaults=(None, False))

# The anisotropy level the program shows on llvmpipe, in every row that runs on it: the highest
# the driver offers, except on llvmpipe of Mesa 21.3.0 (its first anisotropic filter) up to
# before 25.0.0 (its bounded rewrite), Debian 12's 22.3.6 among them, where grazing views froze at
# any level above 1x and the program takes 1x (its driver workarounds,
# src/gl/driver_workarounds.cpp). Written here from what was found, not read from the program's
# table, so that a table that stops matching these drivers, or starts matching 25.0.7, fails
# the llvmpipe rows.
LLVMPIPE_ANISOTROPY = "offered, 1x on llvmpipe of Mesa 21.3 to 24.x"
# Releases as (major, minor, patch, build): a development or candidate build ("-devel", "-rc3",
# a packager's "~devel" or "~rc3" right after the numbers) comes before the release it leads to,
# so 21.3.0's are in and 25.0.0's are in too.
PRE_RELEASE, RELEASE = 0, 1
FROZE_ABOVE_1X = (re.compile(r"llvmpipe\b.*"), (21, 3, 0, PRE_RELEASE), (25, 0, 0, RELEASE))
MESA_RELEASE = re.compile(r".*\bMesa (\d+)\.(\d+)(?:\.(\d+))?(?![.\d])(.*)")
PRE_RELEASE_MARKERS = ("-devel", "-rc", "~devel", "~rc")

# The GLSL versions whose shaders link under MESA_GLSL_VERSION_OVERRIDE=110, by what was found:
# Mesa 22.3.6 links 1.10 only, so there the program's shaders linking proves they keep to 1.10;
# Mesa 25.0.7 takes the override for the version it reports but still links 1.20 and 1.30, so
# there it proves nothing about 1.10 and the row says so. From 25.0 on, a driver that refuses
# above 1.10 again is welcome; 1.10 itself must always link.
GLSL_110_CAP = "1.10 enforced before Mesa 25.0"
GLSL_CAP_ENFORCED = re.compile(r"110")
GLSL_CAP_UNENFORCED = re.compile(r"110(,120)?(,130)?")
CAP_UNENFORCED_FROM = (25, 0, 0, PRE_RELEASE)

PROFILES = {row.name: row for row in (
    Profile("llvmpipe", {}, None,
            {"renderer": r"llvmpipe.*"},
            OFFERED, LLVMPIPE_ANISOTROPY, None, PIXEL_FORMAT_COMPOSITED, CLEARTYPE_QUALITY),
    Profile("gl20-glsl110",
            {"MESA_GL_VERSION_OVERRIDE": "2.0", "MESA_GLSL_VERSION_OVERRIDE": "110"}, None,
            {"version": r"2\.0 .*", "glsl": GLSL_110_CAP, "renderer": r"llvmpipe.*"},
            OFFERED, LLVMPIPE_ANISOTROPY, None, PIXEL_FORMAT_COMPOSITED, CLEARTYPE_QUALITY),
    Profile("no-anisotropy",
            {"MESA_EXTENSION_OVERRIDE": "-GL_EXT_texture_filter_anisotropic"}, None,
            {"anisotropic": "0"},
            OFFERED, 1, None, PIXEL_FORMAT_COMPOSITED, CLEARTYPE_QUALITY),
    Profile("softpipe", {"GALLIUM_DRIVER": "softpipe"}, None,
            {"renderer": "softpipe", "samples": ""},
            1, OFFERED, None, PIXEL_FORMAT_COMPOSITED, CLEARTYPE_QUALITY),
    Profile("winxp64", {}, "winxp64",
            {"system": r"5\.2", "renderer": r"llvmpipe.*"},
            OFFERED, LLVMPIPE_ANISOTROPY, "softpipe", PIXEL_FORMAT_DOUBLE_BUFFERED,
            ANTIALIASED_QUALITY),
    Profile("win10", {}, "win10",
            {"system": r"10\.0", "renderer": r"llvmpipe.*"},
            OFFERED, LLVMPIPE_ANISOTROPY, "softpipe", PIXEL_FORMAT_COMPOSITED, CLEARTYPE_QUALITY),
    # Debian 12's backport of Mesa 25.0.7, fetched into the build tree and loaded for this row's
    # runs only: its llvmpipe bounds the anisotropic filter, so the program keeps the driver's
    # 16x, also in the grazing view. Its multisample formats are what the search finds (under
    # this Wine 4 samples and fewer, as on 22.3.6), so the main window asks for no ordinary one
    # where the display offers them.
    Profile("mesa-25", {}, None,
            {"renderer": r"llvmpipe.*", "version": r".*\bMesa 25\.0\.7\b.*",
             "anisotropic": "1", "maxanisotropy": "16"},
            OFFERED, 16, None, PIXEL_FORMAT_COMPOSITED, CLEARTYPE_QUALITY,
            setup="fetch-mesa-25", grazing_view=True),
)}


def multisample_found(facts):
    """Whether the driver names a multisample format for any sample count: the X server's GLX
    configurations decide it (Debian 12's Xvfb has 4-sample ones, Debian 13's none)."""
    return any(count for count in facts.get("samples", "").split(","))


def offered_multisample(facts):
    granted = [int(count) for count in facts.get("samples", "").split(",") if count]
    return granted[0] if granted else 1


def offered_anisotropy(facts):
    return int(facts["maxanisotropy"]) if facts.get("anisotropic") == "1" else 1


def expected(value, offered):
    return offered if value == OFFERED else value


def mesa_release(facts):
    """The Mesa release in win-probe's version fact as (major, minor, patch, build), or None."""
    release = MESA_RELEASE.fullmatch(facts.get("version", ""))
    if not release:
        return None
    major, minor, patch, rest = release.groups()
    build = PRE_RELEASE if rest.startswith(PRE_RELEASE_MARKERS) else RELEASE
    return (int(major), int(minor), int(patch or 0), build)


def froze_above_1x(facts):
    """Whether win-probe's facts are those of a driver that froze above 1x."""
    renderer, first, end = FROZE_ABOVE_1X
    release = mesa_release(facts)
    if not renderer.fullmatch(facts.get("renderer", "")) or not release:
        return False
    return first <= release < end


def driver_pattern(value, facts):
    """The regular expression a driver fact must match in full: the row's own, or for
    GLSL_110_CAP the one of the Mesa release the probe read (an unknown driver must enforce)."""
    if value != GLSL_110_CAP:
        return re.compile(value)
    release = mesa_release(facts)
    if release is not None and release >= CAP_UNENFORCED_FROM:
        return GLSL_CAP_UNENFORCED
    return GLSL_CAP_ENFORCED


def unproven_glsl_cap(row, facts):
    """What a row with GLSL_110_CAP says when its driver links shaders above 1.10 (None when it
    does not, or the row has no such cap)."""
    if row.driver.get("glsl") != GLSL_110_CAP or facts.get("glsl") == "110":
        return None
    return ("%s: this driver (%s) links GLSL %s under MESA_GLSL_VERSION_OVERRIDE=110, so the "
            "program's shaders linking here does not prove they keep to GLSL 1.10"
            % (row.name, facts.get("version"), facts.get("glsl")))


def expected_anisotropy(value, facts):
    """The anisotropy level a row must show, given what win-probe read of its driver."""
    if value == LLVMPIPE_ANISOTROPY:
        if froze_above_1x(facts):
            return 1
        value = OFFERED
    return expected(value, offered_anisotropy(facts))


if __name__ == "__main__":
    # The rows for CTest's registration, as KIND:NAME[:SETUP] separated by semicolons: "system"
    # for a row that sets Wine's Windows version (it needs a prefix of its own), "environment"
    # otherwise; SETUP names the row's set-up script in tools/.
    print(";".join(("system:" if row.wine_version else "environment:") + name
                   + (":" + row.setup if row.setup else "")
                   for name, row in PROFILES.items()))
