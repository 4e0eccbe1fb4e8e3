#!/usr/bin/env python3
"""Draws the demo's colour map, data/color_map.tga.

Regenerate it from the repository root with:

    python3 tools/make-color-map.py

(or give another output path as the one argument). The output is the same byte for byte on every
run: the picture is pure arithmetic, with nothing random and no third-party libraries.

The picture is 512 x 512, stored as an uncompressed 24-bit true-colour TGA (image type 2, bottom
row first, descriptor 0), the subset the program's reader takes. It is a wall of bevelled tiles
whose colour runs from warm amber on the left through rose and violet to cool blue on the right and from light at the top
to deeper at the bottom, so a mirrored, rotated or upside-down texture is obvious on the cube. The
top-left corner carries a white "F" on a dark plate (no rotation or reflection of an F is an F),
and under it three swatches, red, green and blue from left to right, so that swapped colour
channels show at once.
"""

import colorsys
import math
import os
import struct
import sys

SIZE = 512
TILE = 64
GROUT = 3

# The marker plate in the top-left corner, and the F on it (rectangles x0, y0, x1, y1, top-down).
PLATE = (10, 10, 118, 118)
F_STROKES = [(30, 22, 48, 86), (30, 22, 92, 38), (30, 50, 80, 64)]
SWATCHES = [((26, 94, 50, 110), (220, 40, 40)), ((54, 94, 78, 110), (40, 190, 60)),
            ((82, 94, 106, 110), (50, 80, 230))]


def inside(rect, x, y):
    x0, y0, x1, y1 = rect
    return x0 <= x < x1 and y0 <= y < y1


def tile_colour(x, y):
    """The tiled wall at (x, y), y counted from the top: red, green, blue in 0..255."""
    u = x / (SIZE - 1)
    v = y / (SIZE - 1)
    # Hue runs from amber on the left through rose and violet to blue on the right, with a slight
    # diagonal lean; the way round through red keeps the wall free of garish greens.
    hue = 0.11 - 0.46 * (0.8 * u + 0.2 * v)
    saturation = 0.42 + 0.2 * v
    value = 0.92 - 0.25 * v

    tx, ty = x % TILE, y % TILE
    if tx < GROUT or ty < GROUT:
        # Grout: a dark, slightly warm grey.
        return (70, 64, 60)
    # A gentle bevel: lit from the top left, shaded towards the bottom right.
    edge = min(tx - GROUT, ty - GROUT, TILE - 1 - tx, TILE - 1 - ty)
    if edge < 6:
        lit = (tx - GROUT < 6 and tx - GROUT == edge) or (ty - GROUT < 6 and ty - GROUT == edge)
        value *= 1.08 if lit else 0.82
    # A soft ripple inside each tile, so the mipmaps have detail to filter.
    ripple = math.sin((tx + 2 * ty) * math.pi / 16.0)
    value *= 1.0 + 0.03 * ripple
    # Alternate tiles differ a little in saturation, like a hand-laid wall.
    if ((x // TILE) + (y // TILE)) % 2:
        saturation *= 0.8
    r, g, b = colorsys.hsv_to_rgb(hue % 1.0, min(saturation, 1.0), min(value, 1.0))
    return (round(r * 255), round(g * 255), round(b * 255))


def pixel(x, y):
    for rect, colour in SWATCHES:
        if inside(rect, x, y):
            return colour
    if any(inside(stroke, x, y) for stroke in F_STROKES):
        return (250, 250, 245)
    if inside(PLATE, x, y):
        x0, y0, x1, y1 = PLATE
        if x - x0 < 3 or y - y0 < 3 or x1 - 1 - x < 3 or y1 - 1 - y < 3:
            return (235, 200, 80)  # a golden rim around the plate
        return (35, 40, 55)
    return tile_colour(x, y)


def tga_bytes():
    header = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, SIZE, SIZE, 24, 0x00)
    rows = []
    # Bottom row first; each pixel blue, green, red.
    for y in range(SIZE - 1, -1, -1):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row))
    return header + b''.join(rows)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'data', 'color_map.tga')
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, 'wb') as out:
        out.write(tga_bytes())
    print(output)


if __name__ == '__main__':
    main()
