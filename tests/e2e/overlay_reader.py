"""Reads the overlay's text lines off a screenshot.

The program draws each character as a quad at whole pixels, copying its cell of the font atlas
with nearest filtering and blending the text colour over the frame by the cell's grey values. So
a line of known text has one exact picture: win-probe draws the same font request into the same
glyph grid in the program's prefix, and from its cells this module composes what a line must look
like and compares it with the screen, pixel by pixel within a small tolerance for the blend's
rounding.
"""

from demo_driver import (CLEAR_COLOUR, OVERLAY_COLOUR, OVERLAY_FONT_FACE, is_overlay_text, near,
                         probe)

# Where the program starts its text in the client area, and how far right the background behind
# a line is the clear colour: further right the cube may be behind the longer lines.
TEXT_ORIGIN = (1, 1)
LINE_WIDTH = 184
TOLERANCE = 3
OPAQUE = 250


def luminance(blue, green, red):
    """The atlas's alpha of a pixel drawn white on black: single-precision weights summed in
    double precision, truncated (254 for white)."""
    return int(red * 0.30000001192092896 + green * 0.5899999737739563 + blue * 0.10999999940395355)


def blend(alpha, background=CLEAR_COLOUR):
    return tuple(round((c * alpha + b * (255 - alpha)) / 255)
                 for c, b in zip(OVERLAY_COLOUR, background))


class GlyphTable:
    """The overlay font's cells as win-probe draws them: per character its width and its
    alpha values, row by row."""

    def __init__(self, lf_height, quality):
        code, values = probe("glyphs", OVERLAY_FONT_FACE, lf_height, quality)
        if code != 0:
            raise AssertionError("win-probe glyphs failed (exit code %d): %s" % (code, values))
        self.cell_height = int(values["cell"])
        self.glyphs = {}
        for key, value in values.items():
            if not key.startswith("glyph"):
                continue
            width_text, _, pixels = value.partition(",")
            width = int(width_text)
            alphas = [luminance(int(pixels[i:i + 2], 16), int(pixels[i + 2:i + 4], 16),
                                int(pixels[i + 4:i + 6], 16)) for i in range(0, len(pixels), 6)]
            assert len(alphas) == width * self.cell_height, key
            self.glyphs[chr(int(key[5:]))] = (width, alphas)

    def glyph_at(self, shot, x, y, character, clear_right):
        """Whether `character`'s cell is on the screen with its top-left corner at (x, y). Left
        of `clear_right` every pixel must be the blend over the clear colour; right of it, where
        the background is not known, the opaque pixels must be the text colour and the empty ones
        not text."""
        width, alphas = self.glyphs[character]
        for row in range(self.cell_height):
            for column in range(width):
                alpha = alphas[row * width + column]
                pixel = shot.pixel(x + column, y + row)
                if x + column < clear_right:
                    if not near(pixel, blend(alpha), TOLERANCE):
                        return False
                elif alpha >= OPAQUE and not near(pixel, OVERLAY_COLOUR, TOLERANCE):
                    return False
                elif alpha == 0 and is_overlay_text(pixel):
                    return False
        return True

    def text_at(self, shot, x, y, text, clear_right):
        """Whether `text` is on the screen from (x, y), followed by no more text."""
        for character in text:
            if not self.glyph_at(shot, x, y, character, clear_right):
                return False
            x += self.glyphs[character][0]
        return self.glyph_at(shot, x, y, " ", clear_right)

    def decode(self, shot, x, y, clear_right, alphabet=None, limit=LINE_WIDTH + 60):
        """What the screen reads from (x, y): at each place the widest character whose cell
        matches, "?" for a pixel column that none does. For messages and for text not known in
        advance (the frame rate)."""
        candidates = sorted((c for c in (alphabet or self.glyphs) if c != " "),
                            key=lambda c: -self.glyphs[c][0])
        end = x + limit
        out = []
        while x < end:
            for character in candidates:
                if self.glyph_at(shot, x, y, character, clear_right):
                    out.append(character)
                    x += self.glyphs[character][0]
                    break
            else:
                if self.glyph_at(shot, x, y, " ", clear_right):
                    out.append(" ")
                    x += self.glyphs[" "][0]
                else:
                    out.append("?")
                    x += 1
        return "".join(out).rstrip()


class StatusReader:
    """The lines of the program's overlay in one client area."""

    def __init__(self, glyphs, client):
        self.glyphs = glyphs
        self.left, self.top = client[0] + TEXT_ORIGIN[0], client[1] + TEXT_ORIGIN[1]
        self.clear_right = client[0] + LINE_WIDTH

    def line_top(self, index):
        return self.top + index * self.glyphs.cell_height

    def reads(self, shot, index, text):
        return self.glyphs.text_at(shot, self.left, self.line_top(index), text, self.clear_right)

    def read(self, shot, index, alphabet=None):
        return self.glyphs.decode(shot, self.left, self.line_top(index), self.clear_right,
                                  alphabet)

    def frame_rate(self, shot):
        """The frame rate the first line shows, or None when it does not read "FPS: " and
        digits."""
        x = self.left
        for character in "FPS: ":
            if not self.glyphs.glyph_at(shot, x, self.top, character, self.clear_right):
                return None
            x += self.glyphs.glyphs[character][0]
        digits = self.glyphs.decode(shot, x, self.top, self.clear_right, "0123456789", limit=60)
        return int(digits) if digits.isdigit() else None

    def mismatches(self, shot, lines):
        """The lines of `lines` (index to text) that the screen does not show, each with what it
        reads there instead."""
        return ["line %d: expected %r, reads %r" % (index, text, self.read(shot, index))
                for index, text in sorted(lines.items()) if not self.reads(shot, index, text)]
