"""What a run of the program asked of OpenGL, WGL and GDI, read from Wine's own trace.

With WINEDEBUG=+opengl Wine logs every OpenGL and WGL call the program makes with its arguments
(the pixel format descriptor handed to ChoosePixelFormat in full), and with +font every font
request. The program's choices that leave no mark on the screen show there: the parameters of the
colour map, the main window's pixel format request, the overlay font's quality.
"""

import re

TRACE_CHANNELS = "+opengl,+font"

GL_TEXTURE_2D = 3553
GL_TEXTURE_MIN_FILTER = 10241
GL_LINEAR_MIPMAP_LINEAR = 9987
GL_TEXTURE_MAX_ANISOTROPY_EXT = 34046

BIND = re.compile(r":trace:opengl:glBindTexture target (\d+), texture (\d+)")
PARAMETER = re.compile(r":trace:opengl:glTexParameter\w* target (\d+), pname (\d+), params? "
                       r"([-0-9.]+)")
CHOOSE = re.compile(r":trace:opengl:wglChoosePixelFormat (\w+) \w+: size \d+ version \d+ "
                    r"flags (\d+)")
SET = re.compile(r":trace:opengl:wglSetPixelFormat hdc (\w+), ipfd \d+")
FONT = re.compile(r":trace:font:NtGdiHfontCreate \((-?\d+) (-?\d+) (-?\d+) (-?\d+) (\d+) (\d+) "
                  r"(\d+) (\d+) (\d+)\) L\"([^\"]*)\"")


class TraceFacts:
    """The facts one trace holds."""

    def __init__(self, text):
        textures = {}
        bound = 0
        choices = []
        sets = []
        self.font_requests = []
        for line in text.splitlines():
            match = BIND.search(line)
            if match and int(match.group(1)) == GL_TEXTURE_2D:
                bound = int(match.group(2))
                continue
            match = PARAMETER.search(line)
            if match and int(match.group(1)) == GL_TEXTURE_2D:
                textures.setdefault(bound, {})[int(match.group(2))] = float(match.group(3))
                continue
            match = CHOOSE.search(line)
            if match:
                choices.append((match.group(1), int(match.group(2))))
                continue
            match = SET.search(line)
            if match:
                sets.append(match.group(1))
                continue
            match = FONT.search(line)
            if match:
                self.font_requests.append({"face": match.group(10),
                                           "height": int(match.group(1)),
                                           "quality": int(match.group(8))})
        # The colour map is the one mipmapped texture the program makes.
        maps = [parameters for name, parameters in textures.items()
                if parameters.get(GL_TEXTURE_MIN_FILTER) == GL_LINEAR_MIPMAP_LINEAR]
        self.colour_maps = len(maps)
        self.colour_map_anisotropy = (maps[0].get(GL_TEXTURE_MAX_ANISOTROPY_EXT)
                                      if len(maps) == 1 else None)
        # The main window's format is the last one set; the hidden window of the multisample
        # search gets its own first, on a device context of its own.
        self.main_context = sets[-1] if sets else None
        self.main_requests = [flags for dc, flags in choices if dc == self.main_context]
        self.other_requests = [flags for dc, flags in choices if dc != self.main_context]

    def font_quality(self, face):
        """The quality of the requests for `face` (a set: the program makes one)."""
        return {request["quality"] for request in self.font_requests if request["face"] == face}
