"""Pictures of the demo's client area and what tells two of them apart: the cube's pixels, how
many of them differ between two pipelines and by how much, and a picture of that difference
amplified so that a reader sees it. Plain Python over RGB bytes, so that the figures the README
quotes can be checked on any machine that regenerates the pictures."""

import os
import subprocess

from demo_driver import CLEAR_COLOUR, is_overlay_text, near

# A difference of more than this many levels in some channel is one a reader sees.
VISIBLE_LEVELS = 15
# The difference pictures multiply each channel's difference by this, so that one of 16 levels
# shows as 64.
AMPLIFY = 4
# ImageMagick's option that leaves out the PNG chunks holding the time a picture was written.
PNG_WITHOUT_TIMES = ["-define", "png:exclude-chunks=date,time"]
# Outside the cube a difference picture shows the clear colour dimmed to this fraction, so the
# cube's outline stays visible where nothing differs.
BACKGROUND_DIM = 4
# The overlay text's strokes blend into what lies under them up to this many pixels out.
TEXT_MARGIN = 2


class Picture:
    """An RGB picture, rows from the top, three bytes a pixel."""

    def __init__(self, width, height, pixels):
        assert len(pixels) == width * height * 3, (width, height, len(pixels))
        self.width = width
        self.height = height
        self.pixels = bytes(pixels)

    @classmethod
    def of_client(cls, shot, client):
        """The client area `client` (left, top, right, bottom) of a screenshot."""
        left, top, right, bottom = client
        return cls(right - left, bottom - top, shot.region(left, top, right, bottom))

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])

    def save(self, path):
        """Saves the picture as a PNG (through ImageMagick, from a binary PPM), without the
        times ImageMagick would stamp it with, so that the same picture gives the same file."""
        header = b"P6\n%d %d\n255\n" % (self.width, self.height)
        with open(path + ".ppm", "wb") as handle:
            handle.write(header + self.pixels)
        try:
            subprocess.run(["convert", path + ".ppm"] + PNG_WITHOUT_TIMES + [path], check=True)
        finally:
            os.unlink(path + ".ppm")


def status_corner(first, second):
    """The corner that the status text takes in two pictures of the same view: the box from the
    top left to the last column and row of the top-left quarter where either picture has the
    overlay's text, with a margin for the strokes' blended edges; (0, 0) when neither has any.
    Its lines differ between the pipelines, and a cube seen close up lies under it."""
    width, height = first.width, first.height
    right = bottom = 0
    for y in range(height // 2):
        for x in range(width // 2):
            if is_overlay_text(first.pixel(x, y)) or is_overlay_text(second.pixel(x, y)):
                right = max(right, x + 1 + TEXT_MARGIN)
                bottom = max(bottom, y + 1 + TEXT_MARGIN)
    return right, bottom


def cube_region(first, second, clear=CLEAR_COLOUR):
    """The indexes of the cube's pixels in two pictures of the same view: the pixels reached from
    the picture's centre, which the cube covers, through pixels that are not the clear colour in
    either picture. The overlay text stays out: apart from the cube it lies on the clear
    background, and where the cube differs under it (seen close up) its corner is left out."""
    assert (first.width, first.height) == (second.width, second.height)
    width, height = first.width, first.height

    def reached(corner):
        text_right, text_bottom = corner

        def background(index):
            x, y = index % width, index // width
            if x < text_right and y < text_bottom:
                return True
            return near(first.pixel(x, y), clear) and near(second.pixel(x, y), clear)

        start = (height // 2) * width + width // 2
        if background(start):
            return set()
        region = {start}
        pending = [start]
        while pending:
            index = pending.pop()
            x, y = index % width, index // width
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < width and 0 <= ny < height:
                    neighbour = ny * width + nx
                    if neighbour not in region and not background(neighbour):
                        region.add(neighbour)
                        pending.append(neighbour)
        return region

    region = reached((0, 0))
    text_right, text_bottom = status_corner(first, second)
    if any(index % width < text_right and index // width < text_bottom
           and largest_channel_difference(first, second, index) > 0 for index in region):
        region = reached((text_right, text_bottom))
    return region


def largest_channel_difference(first, second, index):
    a = first.pixels[index * 3:index * 3 + 3]
    b = second.pixels[index * 3:index * 3 + 3]
    return max(abs(p - q) for p, q in zip(a, b))


class Difference:
    """How two pictures of the same view differ over the cube."""

    def __init__(self, first, second):
        self.region = cube_region(first, second)
        # Each pixel's largest difference, once: inside the cube and outside it.
        every = [largest_channel_difference(first, second, i)
                 for i in range(first.width * first.height)]
        differences = [every[i] for i in self.region]
        self.cube_pixels = len(self.region)
        self.differing = sum(1 for d in differences if d > 0)
        self.visible = sum(1 for d in differences if d > VISIBLE_LEVELS)
        self.largest = max(differences, default=0)
        self.elsewhere = sum(1 for i, d in enumerate(every) if d > 0 and i not in self.region)
        self.picture = amplified(first, second, self.region)

    def summary(self):
        return ("%d of the cube's %d pixels differ by more than %d levels, %d at all "
                "(at most by %d); outside the cube %d pixels differ"
                % (self.visible, self.cube_pixels, VISIBLE_LEVELS, self.differing, self.largest,
                   self.elsewhere))


def amplified(first, second, region):
    """The difference of two pictures over `region`, each channel's difference times AMPLIFY;
    elsewhere the clear colour, dimmed."""
    dimmed = bytes(c // BACKGROUND_DIM for c in CLEAR_COLOUR)
    out = bytearray(dimmed * (first.width * first.height))
    for index in region:
        for channel in range(3):
            offset = index * 3 + channel
            out[offset] = min(255, abs(first.pixels[offset] - second.pixels[offset]) * AMPLIFY)
    return Picture(first.width, first.height, out)
