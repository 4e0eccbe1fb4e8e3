"""The display's bell, heard as an X client hears it: XKB's bell notifications (XkbBellNotify),
which the X server sends for every bell rung on the display, the core protocol's Bell request
(what Wine's MessageBeep sends) among them. Through libX11 itself, with ctypes, so that nothing
but the X library is needed.
"""

import ctypes
import os

# From X11/XKBlib.h and X11/extensions/XKB.h.
XKB_USE_CORE_KEYBOARD = 0x0100
XKB_BELL_NOTIFY = 8
XKB_BELL_NOTIFY_MASK = 1 << XKB_BELL_NOTIFY
# An XEvent is a union padded to 24 longs.
X_EVENT_SIZE = 24 * ctypes.sizeof(ctypes.c_long)


class XkbAnyEvent(ctypes.Structure):
    """The fields every XKB event begins with."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("time", ctypes.c_ulong),
                ("xkb_type", ctypes.c_int), ("device", ctypes.c_uint)]


class BellListener:
    """A connection to the display ($DISPLAY) that counts the bells rung on it from the moment it
    is made."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        for name in ("XSync", "XPending", "XNextEvent", "XBell", "XCloseDisplay",
                     "XkbQueryExtension", "XkbSelectEvents"):
            getattr(self.x, name).argtypes = None
        self.display = self.x.XOpenDisplay(os.environ["DISPLAY"].encode())
        if not self.display:
            raise RuntimeError("cannot open the display %s" % os.environ["DISPLAY"])
        display = ctypes.c_void_p(self.display)
        opcode, error_base = ctypes.c_int(), ctypes.c_int()
        self.event_base = ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        if not self.x.XkbQueryExtension(display, ctypes.byref(opcode),
                                        ctypes.byref(self.event_base), ctypes.byref(error_base),
                                        ctypes.byref(major), ctypes.byref(minor)):
            self.close()
            raise RuntimeError("the display has no XKB extension")
        self.x.XkbSelectEvents(display, ctypes.c_uint(XKB_USE_CORE_KEYBOARD),
                               ctypes.c_ulong(XKB_BELL_NOTIFY_MASK),
                               ctypes.c_ulong(XKB_BELL_NOTIFY_MASK))
        self.x.XSync(display, 0)

    def ring(self):
        """Rings the bell on this connection, as any program does."""
        display = ctypes.c_void_p(self.display)
        self.x.XBell(display, 0)
        self.x.XSync(display, 0)

    def bells(self):
        """The number of bells rung since the last call (or since the listener was made), as far
        as the server has sent them by now."""
        display = ctypes.c_void_p(self.display)
        self.x.XSync(display, 0)
        event = ctypes.create_string_buffer(X_EVENT_SIZE)
        heard = 0
        while self.x.XPending(display):
            self.x.XNextEvent(display, event)
            fields = XkbAnyEvent.from_buffer(event)
            if fields.type == self.event_base.value and fields.xkb_type == XKB_BELL_NOTIFY:
                heard += 1
        return heard

    def close(self):
        if self.display:
            self.x.XCloseDisplay(ctypes.c_void_p(self.display))
            self.display = None
