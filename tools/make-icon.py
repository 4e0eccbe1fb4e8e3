#!/usr/bin/env python3
"""Draws the program's icon, src/app/win32/vantorel-demo.ico, which the resource script embeds.

Regenerate it from the repository root with:

    python3 tools/make-icon.py

(or give another output path as the one argument). The picture is pure arithmetic with nothing
random and only the standard library, so a run gives the same images every time.

The icon is the demo's subject: a cube seen from above one corner, lit by one point light above
and in front of its left face, shaded per pixel (ambient, diffuse and a specular highlight), with
the faces in the colour map's warm amber. The top face is the brightest, the right face the
darkest, so that the three faces still read as a cube at 16 pixels; a darker rim along every
edge keeps the outline crisp on light and dark backgrounds alike.

One .ico holds the sizes Windows asks for at the usual display scales: 16, 20, 24, 32, 40, 48
and 64 pixels as 32-bit images with alpha (the classic bitmap form every Windows reads), and 256
pixels as a PNG, as Windows Vista and later expect for that size. Each size is drawn on its own,
supersampled, rather than scaled down from the largest.
"""

import math
import os
import struct
import sys
import zlib

BITMAP_SIZES = (16, 20, 24, 32, 40, 48, 64)
PNG_SIZE = 256

# The cube is the box [-1, 1]^3, seen along -VIEW by an orthographic camera, so the faces
# +y (top), +z (front left) and +x (front right) face the viewer.
VIEW = (1.0, 1.0, 1.0)
# Where the light is, above the cube and in front of its left face, and the material it lights.
LIGHT = (2.0, 4.6, 3.0)
AMBIENT = 0.25
BASE_COLOUR = (0.95, 0.63, 0.33)  # the colour map's amber
SPECULAR = 0.55
SHININESS = 24.0
# Each face's own tint on the base colour, so that the faces stay apart even where the light
# treats two of them alike.
FACE_TINT = {'y': (1.00, 1.00, 1.00), 'z': (0.97, 0.88, 0.90), 'x': (0.78, 0.78, 1.10)}
# Width of the darker rim along the edges, in cube units, and how dark it is.
RIM = 0.16
RIM_SHADE = 0.55
# The cube's outline fills this much of the icon's height, leaving a transparent margin.
FILL = 0.94


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


FORWARD = normalised(tuple(-c for c in VIEW))
RIGHT = normalised(cross(FORWARD, (0.0, 1.0, 0.0)))
UP = cross(RIGHT, FORWARD)
# The cube's outline seen along VIEW is a hexagon with a corner at the top, 2 * sqrt(8 / 3) high
# and 2 * sqrt(2) wide.
HALF_EXTENT = math.sqrt(8.0 / 3.0) / FILL


def hit(sx, sy):
    """Where the view ray through screen point (sx, sy) meets the cube: (point, face) or None."""
    origin = tuple(sx * r + sy * u - 4.0 * f for r, u, f in zip(RIGHT, UP, FORWARD))
    near, far, face = -math.inf, math.inf, None
    for axis, name in enumerate('xyz'):
        d = FORWARD[axis]
        t0, t1 = (-1.0 - origin[axis]) / d, (1.0 - origin[axis]) / d
        entry = min(t0, t1)
        if entry > near:
            near, face = entry, name
        far = min(far, max(t0, t1))
    if near > far:
        return None
    return tuple(o + near * f for o, f in zip(origin, FORWARD)), face


def shade(point, face):
    """Red, green, blue in 0..1 of the lit face at `point`."""
    normal = {'x': (1.0, 0.0, 0.0), 'y': (0.0, 1.0, 0.0), 'z': (0.0, 0.0, 1.0)}[face]
    to_light = normalised(tuple(l - p for l, p in zip(LIGHT, point)))
    to_eye = normalised(VIEW)
    diffuse = max(dot(normal, to_light), 0.0)
    halfway = normalised(tuple(a + b for a, b in zip(to_light, to_eye)))
    specular = SPECULAR * max(dot(normal, halfway), 0.0) ** SHININESS if diffuse > 0 else 0.0
    # Distance to the nearest edge of the face, in cube units.
    axis = 'xyz'.index(face)
    edge = min(1.0 - abs(point[i]) for i in range(3) if i != axis)
    rim = RIM_SHADE + (1.0 - RIM_SHADE) * min(edge / RIM, 1.0)
    tint = FACE_TINT[face]
    return tuple(min((AMBIENT + diffuse) * c * t * rim + specular * rim, 1.0)
                 for c, t in zip(BASE_COLOUR, tint))


def draw(size):
    """The icon at `size` x `size` as rows, top row first, of (red, green, blue, alpha) in 0..255."""
    samples = 4 if size <= 64 else 3
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            red = green = blue = coverage = 0.0
            for j in range(samples):
                for i in range(samples):
                    # The screen spans [-HALF_EXTENT, HALF_EXTENT] both ways, y pointing up.
                    sx = ((x + (i + 0.5) / samples) / size * 2.0 - 1.0) * HALF_EXTENT
                    sy = (1.0 - (y + (j + 0.5) / samples) / size * 2.0) * HALF_EXTENT
                    found = hit(sx, sy)
                    if found:
                        r, g, b = shade(*found)
                        red, green, blue, coverage = red + r, green + g, blue + b, coverage + 1
            if coverage == 0:
                row.append((0, 0, 0, 0))
            else:
                # Colours averaged over the covered samples only: the edge pixels keep the face's
                # colour and fade by alpha alone, as straight (not premultiplied) alpha wants.
                row.append((round(red / coverage * 255), round(green / coverage * 255),
                            round(blue / coverage * 255), round(coverage / samples**2 * 255)))
        rows.append(row)
    return rows


def bitmap_image(size, rows):
    """A 32-bit icon image: BITMAPINFOHEADER of twice the height, BGRA rows bottom-up, then the
    1-bit AND mask (1 = transparent) with rows padded to 32 bits."""
    mask_stride = (size + 31) // 32 * 4
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                         size * size * 4 + mask_stride * size, 0, 0, 0, 0)
    pixels = bytearray()
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (r, g, b, a) in enumerate(row):
            pixels += bytes((b, g, r, a))
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def png_image(size, rows):
    """An 8-bit RGBA PNG of the rows."""
    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b''.join(b'\0' + bytes(c for pixel in row for c in pixel) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def ico_bytes():
    images = [(size, bitmap_image(size, draw(size))) for size in BITMAP_SIZES]
    images.append((PNG_SIZE, png_image(PNG_SIZE, draw(PNG_SIZE))))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    entries = b''
    for size, data in images:
        # A width and height of 0 stand for 256.
        entries += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return directory + entries + b''.join(data for _, data in images)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = (sys.argv[1] if len(sys.argv) > 1
              else os.path.join(root, 'src', 'app', 'win32', 'vantorel-demo.ico'))
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    with open(output, 'wb') as out:
        out.write(ico_bytes())
    print(output)


if __name__ == '__main__':
    main()
