# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private X session for driving a program from outside, as a person would.

Xvfb and a window manager (openbox unless the caller names another) run only
for the caller; the program is driven with xdotool
and read back with xprop, xwininfo and screenshots from ImageMagick's import.
Two things no command-line tool of the set-up covers go through libX11 by
ctypes: reading the CLIPBOARD and hearing of every window that gets mapped,
however briefly.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The exit status that tells ctest the test could not run here.
SKIP = 77


class Unavailable(Exception):
    """The X session cannot be had on this machine at all."""


class Failure(Exception):
    """A check that did not hold: it ends the step, and with it the run."""


def check(condition, message):
    if not condition:
        raise Failure(message)


# How long a wait for an event gives it before it says the event did not
# come. The sanitizer build, on a busy 2-processor machine whose caches are
# cold, takes seconds where a plain one takes a tenth of one: a start, a
# window manager's answer or an exit come in time if they come at all. A
# wait ends as soon as its event comes, so only a failure waits this long.
WAIT = 60.0


def wait_until(probe, timeout, interval=0.02):
    """Polls probe() until it returns something true; returns that, or the
    last falsy value once the deadline has passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def box_colors(picture, origin, places, samples, name_of):
    """The colour of each box placed at `places` from `origin`, read at the
    points `samples` within it and named by `name_of`; 'mixed' where they
    disagree, as when something covers the box."""
    names = []
    for x, y in places:
        seen = {picture.pixel(origin[0] + x + dx, origin[1] + y + dy) for dx, dy in samples}
        names.append(name_of(seen.pop()) if len(seen) == 1 else "mixed")
    return names


def differences(seen, expected):
    """In words, each channel box whose colour is not the expected one."""
    if seen is None:
        return "the board is not on the screen"
    return ", ".join(f"box {i} ({72.010 + 0.02 * i:.3f}) is {seen[i]}, not {expected[i]}"
                     for i in range(len(expected)) if seen[i] != expected[i])


class Picture:
    """One screenshot of the whole screen, as 8-bit RGB."""

    def __init__(self, ppm):
        magic, size, maxval, pixels = ppm.split(b"\n", 3)
        if magic != b"P6" or maxval != b"255":
            raise ValueError("not an 8-bit binary PPM")
        self.width, self.height = map(int, size.split())
        self.ppm = ppm
        self._pixels = pixels

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            return None
        at = (y * self.width + x) * 3
        return tuple(self._pixels[at:at + 3])


# Xlib structures, laid out as on the machine running the test.
class _XAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong)]


class _XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class _XCreateWindowEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("parent", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("override_redirect", ctypes.c_int)]


class _XConfigureEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("above", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]


class _XSelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xany", _XAnyEvent), ("xmap", _XMapEvent),
                ("xcreatewindow", _XCreateWindowEvent), ("xconfigure", _XConfigureEvent),
                ("xselection", _XSelectionEvent), ("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


_CREATE_NOTIFY = 16
_MAP_NOTIFY = 19
_CONFIGURE_NOTIFY = 22
_SELECTION_NOTIFY = 31
_CLIENT_MESSAGE = 33
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_ANY_PROPERTY_TYPE = 0
# Button1Mask to Button5Mask of a pointer's state.
_ANY_BUTTON_MASK = 0x1f << 8

_xlib = None
_ERROR_HANDLER = None


def _libx11():
    """libX11 with the prototypes used here; X errors (a window gone before it
    could be asked about) are ignored rather than ending the process."""
    global _xlib, _ERROR_HANDLER
    if _xlib is None:
        lib = ctypes.CDLL("libX11.so.6")
        ulong, vp, c_int = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int
        protos = {
            "XOpenDisplay": (vp, [ctypes.c_char_p]),
            "XCloseDisplay": (c_int, [vp]),
            "XDefaultRootWindow": (ulong, [vp]),
            "XInternAtom": (ulong, [vp, ctypes.c_char_p, c_int]),
            "XCreateSimpleWindow": (ulong, [vp, ulong, c_int, c_int, ctypes.c_uint, ctypes.c_uint,
                                            ctypes.c_uint, ulong, ulong]),
            "XDestroyWindow": (c_int, [vp, ulong]),
            "XMapWindow": (c_int, [vp, ulong]),
            "XStoreName": (c_int, [vp, ulong, ctypes.c_char_p]),
            "XSelectInput": (c_int, [vp, ulong, ctypes.c_long]),
            "XConvertSelection": (c_int, [vp, ulong, ulong, ulong, ulong, ulong]),
            "XPending": (c_int, [vp]),
            "XNextEvent": (c_int, [vp, ctypes.POINTER(_XEvent)]),
            "XSync": (c_int, [vp, c_int]),
            "XFlush": (c_int, [vp]),
            "XConnectionNumber": (c_int, [vp]),
            "XFree": (c_int, [vp]),
            "XGetWindowProperty": (c_int, [vp, ulong, ulong, ctypes.c_long, ctypes.c_long, c_int, ulong,
                                           ctypes.POINTER(ulong), ctypes.POINTER(c_int), ctypes.POINTER(ulong),
                                           ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_void_p)]),
            "XDisplayKeycodes": (c_int, [vp, ctypes.POINTER(c_int), ctypes.POINTER(c_int)]),
            "XGetKeyboardMapping": (ctypes.POINTER(ulong), [vp, ctypes.c_ubyte, c_int, ctypes.POINTER(c_int)]),
            "XChangeKeyboardMapping": (c_int, [vp, c_int, c_int, ctypes.POINTER(ulong), c_int]),
            "XQueryTree": (c_int, [vp, ulong, ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                                   ctypes.POINTER(ctypes.POINTER(ulong)), ctypes.POINTER(ctypes.c_uint)]),
            "XSendEvent": (c_int, [vp, ulong, c_int, ctypes.c_long, ctypes.c_void_p]),
            "XQueryPointer": (c_int, [vp, ulong, ctypes.POINTER(ulong), ctypes.POINTER(ulong),
                                      ctypes.POINTER(c_int), ctypes.POINTER(c_int), ctypes.POINTER(c_int),
                                      ctypes.POINTER(c_int), ctypes.POINTER(ctypes.c_uint)]),
        }
        for name, (restype, argtypes) in protos.items():
            function = getattr(lib, name)
            function.restype, function.argtypes = restype, argtypes
        handler_type = ctypes.CFUNCTYPE(c_int, vp, vp)
        _ERROR_HANDLER = handler_type(lambda display, error: 0)
        lib.XSetErrorHandler.restype = vp
        lib.XSetErrorHandler.argtypes = [handler_type]
        lib.XSetErrorHandler(_ERROR_HANDLER)
        _xlib = lib
    return _xlib


class XConnection:
    """A plain Xlib client of the session's display."""

    def __init__(self, display):
        self.x = _libx11()
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display} through libX11")
        self.root = self.x.XDefaultRootWindow(self.dpy)

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        return self.x.XInternAtom(self.dpy, name.encode(), 0)

    def _events(self):
        event = _XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))
            yield event

    def _wait_readable(self, seconds):
        select.select([self.x.XConnectionNumber(self.dpy)], [], [], max(0.0, seconds))

    def property_text(self, window, name):
        """A text property of a window, or None when it has none or is gone."""
        kind, fmt, count, rest = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(self.dpy, window, self.atom(name), 0, 1 << 20, 0, _ANY_PROPERTY_TYPE,
                                           ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                           ctypes.byref(rest), ctypes.byref(data))
        if status != 0 or not data.value:
            return None
        try:
            if fmt.value != 8:
                return None
            return ctypes.string_at(data.value, count.value).decode("utf-8", "replace")
        finally:
            self.x.XFree(data)

    def children(self, window):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        kids, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.dpy, window, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(kids),
                                 ctypes.byref(count)):
            return []
        try:
            return [kids[i] for i in range(count.value)]
        finally:
            if kids:
                self.x.XFree(kids)

    def has_property(self, window, name):
        kind, fmt, count, rest = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        status = self.x.XGetWindowProperty(self.dpy, window, self.atom(name), 0, 1, 0, _ANY_PROPERTY_TYPE,
                                           ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(count),
                                           ctypes.byref(rest), ctypes.byref(data))
        if data.value:
            self.x.XFree(data)
        return status == 0 and kind.value != 0

    def frame_told(self, timeout):
        """Whether the window manager tells the frame it would put around a
        new window within `timeout` seconds of being asked, as it is asked
        before a window is shown."""
        window = self.x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, 100, 100, 0, 0, 0)
        try:
            message = _XEvent()
            message.xclient.type = _CLIENT_MESSAGE
            message.xclient.window = window
            message.xclient.message_type = self.atom("_NET_REQUEST_FRAME_EXTENTS")
            message.xclient.format = 32
            self.x.XSendEvent(self.dpy, self.root, 0, _SUBSTRUCTURE_NOTIFY_MASK | _SUBSTRUCTURE_REDIRECT_MASK,
                              ctypes.byref(message))
            self.x.XFlush(self.dpy)
            return bool(wait_until(lambda: self.has_property(window, "_NET_FRAME_EXTENTS"), timeout, interval=0.05))
        finally:
            self.x.XDestroyWindow(self.dpy, window)
            self.x.XSync(self.dpy, 0)

    def buttons_down(self):
        """Whether the server holds any mouse button down."""
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        places = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        self.x.XQueryPointer(self.dpy, self.root, ctypes.byref(root), ctypes.byref(child),
                             *map(ctypes.byref, places), ctypes.byref(mask))
        return bool(mask.value & _ANY_BUTTON_MASK)

    def name_within(self, window):
        """The first _NET_WM_NAME or WM_NAME found in a window or below it:
        a window manager's frame holds the program's window inside."""
        pending = [window]
        while pending:
            current = pending.pop(0)
            for prop in ("_NET_WM_NAME", "WM_NAME"):
                text = self.property_text(current, prop)
                if text is not None:
                    return text
            pending.extend(self.children(current))
        return None

    def keysyms(self):
        """The core keyboard mapping: keycode -> its keysyms."""
        low, high = ctypes.c_int(), ctypes.c_int()
        self.x.XDisplayKeycodes(self.dpy, ctypes.byref(low), ctypes.byref(high))
        per = ctypes.c_int()
        count = high.value - low.value + 1
        table = self.x.XGetKeyboardMapping(self.dpy, low.value, count, ctypes.byref(per))
        try:
            return {low.value + k: [table[k * per.value + i] for i in range(per.value)] for k in range(count)}
        finally:
            self.x.XFree(table)

    def bind_letters(self, letters):
        """Puts each letter missing from the keymap, with its capital, on a
        spare key. xdotool would otherwise remap a key for every such letter
        and put it back right after, and a program that reads the key after
        the mapping went back gets nothing."""
        def keysym(char):
            code = ord(char)
            return code if 0x20 <= code <= 0xff else 0x01000000 + code

        mapping = self.keysyms()
        present = {sym for syms in mapping.values() for sym in syms}
        wanted = []
        for letter in dict.fromkeys(letters.lower()):
            if keysym(letter) not in present:
                wanted.append((keysym(letter), keysym(letter.upper())))
        spare = [code for code, syms in sorted(mapping.items(), reverse=True) if not any(syms)]
        if len(spare) < len(wanted):
            raise RuntimeError("not enough spare keys for " + letters)
        for code, (lower, upper) in zip(spare, wanted):
            pair = (ctypes.c_ulong * 2)(lower, upper)
            self.x.XChangeKeyboardMapping(self.dpy, code, 2, pair, 1)
        self.x.XSync(self.dpy, 0)

    def clipboard(self, timeout=2.0):
        """The CLIPBOARD as UTF-8 text, or None when nobody answers."""
        window = self.x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, 1, 1, 0, 0, 0)
        target = self.atom("VAZEVUZ_E2E_CLIPBOARD")
        try:
            self.x.XConvertSelection(self.dpy, self.atom("CLIPBOARD"), self.atom("UTF8_STRING"), target, window, 0)
            self.x.XFlush(self.dpy)
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                for event in self._events():
                    if event.type == _SELECTION_NOTIFY and event.xselection.requestor == window:
                        if event.xselection.property == 0:
                            return None
                        return self.property_text(window, "VAZEVUZ_E2E_CLIPBOARD")
                self._wait_readable(deadline - time.monotonic())
            return None
        finally:
            self.x.XDestroyWindow(self.dpy, window)
            self.x.XSync(self.dpy, 0)


class WindowWatch(XConnection):
    """Hears of every top-level window created, mapped or moved on the screen
    from now on. The server queues the notices for this connection, so a
    window made and destroyed at once is still heard of, if not always by
    name."""

    def __init__(self, display):
        super().__init__(display)
        self.x.XSelectInput(self.dpy, self.root, _SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.dpy, 0)
        self.created = []
        self.mapped = []
        # ("place", window, (x, y)) and ("map", window, name), in order.
        self.timeline = []

    def collect(self):
        """Takes in the notices so far, naming each window while it can.
        Windows made come as (id, name, size), windows mapped as (id, name)."""
        self.x.XSync(self.dpy, 0)
        for event in self._events():
            if event.type == _CREATE_NOTIFY:
                made = event.xcreatewindow
                self.created.append((made.window, self.name_within(made.window), (made.width, made.height)))
                self.timeline.append(("place", made.window, (made.x, made.y)))
            elif event.type == _MAP_NOTIFY:
                window = event.xmap.window
                name = self.name_within(window)
                self.mapped.append((window, name))
                self.timeline.append(("map", window, name))
            elif event.type == _CONFIGURE_NOTIFY:
                moved = event.xconfigure
                self.timeline.append(("place", moved.window, (moved.x, moved.y)))

    def places_once_mapped(self, name):
        """Where the frame holding the window `name` was when first mapped and
        after every change since, on the screen; None if it was not mapped."""
        last = {}
        frame, places = None, []
        for kind, window, detail in self.timeline:
            if kind == "place":
                last[window] = detail
                if window == frame:
                    places.append(detail)
            elif frame is None and detail == name:
                frame, places = window, [last.get(window)]
        return places if frame is not None else None


class Cover(XConnection):
    """A plain window over the whole screen, as another program's window
    put in front of everything would be."""

    NAME = "vazevuz-e2e-cover"

    def __init__(self, display, size):
        super().__init__(display)
        self.window = self.x.XCreateSimpleWindow(self.dpy, self.root, 0, 0, size[0], size[1], 0, 0, 0)
        self.x.XStoreName(self.dpy, self.window, self.NAME.encode())
        self.x.XMapWindow(self.dpy, self.window)
        self.x.XSync(self.dpy, 0)

    def close(self):
        # Gone from the server once this returns, not whenever it gets to
        # the connection's end.
        if self.dpy:
            self.x.XDestroyWindow(self.dpy, self.window)
            self.x.XSync(self.dpy, 0)
        super().close()


class Session:
    """Xvfb, a window manager and a keyboard layout, owned by this process
    and ended with it."""

    # With this many clients the server gives each one the window ids that
    # share their bits above the lowest 21, which tells whose a window is.
    MAX_CLIENTS = 256
    CLIENT_SHIFT = 21

    TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "xdpyinfo", "setxkbmap", "import", "convert")
    # How each window manager the tests know is started: none of them with a
    # session manager, a compositor or anything else of a desktop's.
    WINDOW_MANAGERS = {
        "openbox": ["openbox", "--sm-disable"],
        "fluxbox": ["fluxbox", "-no-slit", "-no-toolbar"],
        "icewm": ["icewm"],
        "xfwm4": ["xfwm4", "--compositor=off", "--sm-client-disable"],
        # GNOME's window manager on X11, taking the screen from nobody.
        "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    }
    # xfwm4 reads its settings from xfconfd alone, and mutter its own through
    # GSettings, both over a session bus: one of the session's own, ended
    # with it.
    NEEDS_BUS = ("xfwm4", "mutter")
    # mutter maps a frame where it made it, round the window's own place, and
    # only then moves it where the frame goes, before the window inside is
    # mapped: its first place after mapping is the one shown.
    PLACES_AFTER_MAPPING = ("mutter",)
    # fluxbox tells the frame around a window only once it has shown it.
    TELLS_FRAME_ONCE_SHOWN = ("fluxbox",)
    # The tools without which the session cannot be had here at all.
    SERVERS = ("Xvfb",)
    # What a start that failed for another reason than Unavailable names.
    WHAT = "the X session"

    def __init__(self, width=1024, height=768, session_bus=False, window_manager="openbox"):
        self.size = (width, height)
        self.window_manager = window_manager
        self.processes = []
        self.logs = {}              # each process spawned: the log it writes
        self.window_manager_process = None
        self.display = None
        self.home = tempfile.mkdtemp(prefix="vazevuz-e2e-")
        self.env = self._environment(session_bus)

    def _environment(self, session_bus):
        env = dict(os.environ)
        bus = env.get("DBUS_SESSION_BUS_ADDRESS")
        # A session bus of the caller's would join the program to one running
        # outside the test: only a test that brings its own bus passes it on.
        for leaked in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                       "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "XAUTHORITY", "XDG_CURRENT_DESKTOP",
                       "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(leaked, None)
        # The user's own openbox, Qt or font settings must not change what the
        # windows look like or which keys openbox takes.
        for variable, folder in (("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                                 ("XDG_DATA_HOME", "data"), ("XDG_RUNTIME_DIR", "runtime")):
            path = os.path.join(self.home, folder)
            os.makedirs(path, mode=0o700, exist_ok=True)
            env[variable] = path
        env["LC_ALL"] = "C.UTF-8"
        if session_bus and bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = bus
        return env

    def start(self):
        missing = [tool for tool in self.TOOLS if not shutil.which(tool)]
        for server in self.SERVERS:
            if server in missing:
                raise Unavailable(f"{server} is not installed")
        if missing:
            raise RuntimeError("missing tools: " + ", ".join(missing))
        self._start_server()
        self.env["DISPLAY"] = self.display
        if not wait_until(lambda: self._quiet(["xdpyinfo"]), WAIT, interval=0.1):
            raise Unavailable(f"Xvfb on {self.display} does not answer")
        self._start_desktop()

    def _start_desktop(self):
        name = self.window_manager
        argv = self.WINDOW_MANAGERS[name]
        bus = name in self.NEEDS_BUS
        missing = [tool for tool in (argv[0], "dbus-daemon")[:1 + bus] if not shutil.which(tool)]
        if missing:
            raise RuntimeError("missing tools: " + ", ".join(missing))
        env = dict(self.env)
        # fluxbox and icewm read and write their settings under HOME alone.
        env["HOME"] = self.home
        if name == "fluxbox":
            self._quiet_fluxbox()
        if bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus()
            # GTK would start an accessibility bus of its own on it.
            env["NO_AT_BRIDGE"] = "1"
        if name == "mutter":
            # mutter, a compositor as well, animates each window it maps. A
            # window whose first picture comes while that runs, as a slow
            # sanitizer build's often does, may stay black on Xvfb's screen
            # until something else has mutter draw it again.
            env["MUTTER_DEBUG_DISABLE_ANIMATIONS"] = "1"
        self.window_manager_process = self.spawn(self.WINDOW_MANAGERS[name], log=f"{name}.log", env=env)
        if not wait_until(self._window_manager_running, WAIT, interval=0.1):
            raise RuntimeError(f"{name} did not take the screen within {WAIT:.0f} s: " + self.window_manager_state())
        self.run(["setxkbmap", "us"])
        # The server moves the core keyboard to the device each key comes
        # from, and tells every client its map changed when that device
        # changes: at the first key xdotool sends, the window manager lets
        # go of its key bindings and takes them again, and a binding such as
        # alt+F4 sent then goes to the window instead (one start in six on
        # a second display whose first key it was). The first key is sent
        # here, where it reaches nobody; window_manager_caught_up() waits
        # until the window manager has its bindings again.
        self.xdotool("key", "shift")

    def _start_bus(self):
        """A session bus for the window manager alone; its address."""
        reader, writer = os.pipe()
        try:
            self.spawn(["dbus-daemon", "--session", "--nofork", f"--print-address={writer}"], log="dbus.log",
                       pass_fds=(writer,))
        finally:
            os.close(writer)
        with os.fdopen(reader, "rb", buffering=0) as pipe:
            ready, _, _ = select.select([pipe], [], [], WAIT)
            address = pipe.readline().decode().strip() if ready else ""
        if not address:
            raise RuntimeError(f"the session bus did not start within {WAIT:.0f} s: " + self.log_tail("dbus.log"))
        return address

    def _quiet_fluxbox(self):
        """No toolbar, and no wallpaper tool run: fluxbox would otherwise put
        up a message, a window of its own, that there is none."""
        folder = os.path.join(self.home, ".fluxbox")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "init"), "w", encoding="utf-8") as init:
            init.write("session.screen0.toolbar.visible: false\n")
        with open(os.path.join(folder, "overlay"), "w", encoding="utf-8") as overlay:
            overlay.write("background: unset\n")

    def window_manager_caught_up(self):
        """Waits until the window manager has caught up with the session's
        set-up, as one long running on a desktop has, by asking it for the
        frame of a window. openbox, still taking in the keys added for a
        test, answers a program started at once a tenth of a second late,
        after the program has placed its window. And openbox takes the
        screen before it reads its settings and theme, and answers nothing
        until it has: seconds, on a busy machine."""
        if self.window_manager in self.TELLS_FRAME_ONCE_SHOWN:
            return
        connection = XConnection(self.display)
        try:
            if not connection.frame_told(WAIT):
                raise RuntimeError(f"{self.window_manager} told no new window's frame within {WAIT:.0f} s: "
                                   + self.window_manager_state())
        finally:
            connection.close()

    def window_manager_state(self):
        """Whether the window manager still runs, and the end of its log."""
        process, name = self.window_manager_process, self.window_manager
        if process is None:
            return f"{name} was not started"
        running = "still runs" if process.poll() is None else f"ended with status {process.returncode}"
        return f"{name} {running}; its log ends: {self.said(process)}"

    def said(self, process, lines=5):
        """The last lines a process spawned here wrote, in one line."""
        log = self.logs.get(process)
        return self.log_tail(log, lines) if log else "nothing kept"

    def described(self):
        """What a failed wait saw of the session: the windows shown, the one
        with the focus, and the window manager."""
        try:
            connection = XConnection(self.display)
        except RuntimeError as error:
            return str(error)
        try:
            def named(window):
                return f'"{connection.name_within(window)}" ({window})'

            shown = ", ".join(named(window) for window in self.windows(".", exact=False)) or "none"
            focused = self.focused_window()
            parts = [f"windows shown: {shown}", "the focus is on " + (named(focused) if focused else "no window")]
        finally:
            connection.close()
        if self.window_manager_process is not None:
            parts.append(self.window_manager_state())
        return "; ".join(parts)

    def add_letters(self, letters):
        """Lets xdotool type these letters without remapping keys on the fly."""
        connection = XConnection(self.display)
        try:
            connection.bind_letters(letters)
        finally:
            connection.close()

    def _start_server(self):
        reader, writer = os.pipe()
        width, height = self.size
        try:
            self.spawn(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                        "-noreset", "-maxclients", str(self.MAX_CLIENTS)], log="xvfb.log", pass_fds=(writer,))
        finally:
            os.close(writer)
        # Xvfb writes the display number it took once it accepts clients.
        number = b""
        deadline = time.monotonic() + WAIT
        with os.fdopen(reader, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                ready, _, _ = select.select([pipe], [], [], 0.1)
                if ready:
                    chunk = pipe.read(16)
                    if not chunk:
                        break
                    number += chunk
        if not number.strip().isdigit():
            raise Unavailable("Xvfb did not start: " + self.log_tail("xvfb.log"))
        self.display = ":" + number.strip().decode()

    def log_tail(self, name, lines=1):
        try:
            with open(os.path.join(self.home, name), encoding="utf-8", errors="replace") as log:
                kept = log.read().strip().splitlines()
            return " | ".join(kept[-lines:]) if kept else "no output"
        except OSError:
            return "no log"

    def _window_manager_running(self):
        out = self._quiet(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        if out is None or "window id" not in out:
            return False
        # A manager that keeps a work area (icewm, around its task bar) may
        # announce itself before it sets it; a program started in between
        # would be placed on the whole screen.
        supported = self.prop(None, "_NET_SUPPORTED")
        if supported is None:
            return False
        return "_NET_WORKAREA" not in supported or self.prop(None, "_NET_WORKAREA") is not None

    def spawn(self, argv, log, pass_fds=(), env=None):
        with open(os.path.join(self.home, log), "ab") as out:
            process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, pass_fds=pass_fds)
        self.processes.append(process)
        self.logs[process] = log
        return process

    def run(self, argv, check=True):
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=WAIT)
        if check and done.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def _quiet(self, argv):
        try:
            done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=WAIT)
        except subprocess.TimeoutExpired:
            return None
        return done.stdout if done.returncode == 0 else None

    def stop(self):
        # The program first, the server last, so nobody loses its display.
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        shutil.rmtree(self.home, ignore_errors=True)

    # --- reading the screen -------------------------------------------------

    def screenshot(self):
        done = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=WAIT)
        if done.returncode != 0:
            raise RuntimeError("import failed: " + done.stderr.decode(errors="replace").strip())
        return Picture(done.stdout)

    def save_png(self, picture, path):
        subprocess.run(["convert", "ppm:-", path], input=picture.ppm, env=self.env, capture_output=True, timeout=20)

    def windows(self, name, visible=True, exact=True):
        """Windows whose name is exactly `name`, or matches it as a pattern.
        xdotool ends with status 1 both when no window matches and when a
        window it was reading went away meanwhile, as one does while another
        is shown or hidden (an X error on its stderr). A look that failed is
        taken again: read as "no window", it would pass a wait for one to
        go while it is still shown."""
        pattern = "^" + re.escape(name) + "$" if exact else name
        argv = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--name", pattern]
        deadline = time.monotonic() + WAIT
        while True:
            done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  timeout=WAIT)
            if done.returncode == 0 or (done.returncode == 1 and not done.stderr.strip()):
                return [int(line) for line in done.stdout.split()]
            if time.monotonic() >= deadline:
                raise RuntimeError(f"xdotool could not look for windows named {name!r} for {WAIT:.0f} s "
                                   f"({done.returncode}): {done.stderr.strip()}")
            time.sleep(0.02)

    def geometry(self, window):
        """Absolute client position, size and map state."""
        out = self._quiet(["xwininfo", "-id", str(window)])
        if out is None:
            return None
        field = lambda label: re.search(r"^\s*" + label + r":\s*(\S+)", out, re.M).group(1)
        return {"x": int(field("Absolute upper-left X")), "y": int(field("Absolute upper-left Y")),
                "width": int(field("Width")), "height": int(field("Height")), "state": field("Map State")}

    def prop(self, window, name):
        """A property as xprop prints it after '=' (or ':'), None when unset;
        of the root window when window is None."""
        target = ["-root"] if window is None else ["-id", str(window)]
        out = self._quiet(["xprop", *target, name]) or ""
        if out.rstrip().endswith(("not found.", "no such atom on any window.")):
            return None
        match = re.match(re.escape(name) + r"(?:\([^)]*\))?\s*[=:]\s*(.*)", out, re.S)
        return match.group(1).strip() if match else None

    def frame_extents(self, window):
        value = self.prop(window, "_NET_FRAME_EXTENTS")
        if not value:
            return None
        left, right, top, bottom = (int(v) for v in value.split(","))
        return {"left": left, "right": right, "top": top, "bottom": bottom}

    def work_area(self):
        """The part of the screen that the window manager leaves to windows,
        as (x, y, width, height)."""
        value = self.prop(None, "_NET_WORKAREA")
        return tuple(int(v) for v in value.split(",")[:4]) if value else (0, 0) + self.size

    def stacking(self):
        """The managed windows from the bottom of the stack to its top."""
        value = self.prop(None, "_NET_CLIENT_LIST_STACKING") or ""
        return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", value)]

    def same_client(self, window, other):
        """Whether two windows were made by the same X client."""
        return window >> self.CLIENT_SHIFT == other >> self.CLIENT_SHIFT

    def focused_window(self):
        out = self._quiet(["xdotool", "getwindowfocus"])
        return int(out) if out and out.strip().isdigit() else None

    # --- acting ---------------------------------------------------------------

    def xdotool(self, *args):
        self.run(["xdotool", *args])

    def click(self, x, y, rest):
        """Clicks at (x, y), then rests the pointer at `rest` once the server
        has let the button go. A window manager that grabs the press, as
        xfwm4 does to focus the window, holds the release back until it lets
        the press through; a move sent meanwhile comes first, and the release
        then lands where the pointer rests and clicks nothing."""
        self.xdotool("mousemove", str(x), str(y), "click", "1")
        pointer = XConnection(self.display)
        try:
            wait_until(lambda: not pointer.buttons_down(), WAIT)
        finally:
            pointer.close()
        self.xdotool("mousemove", *map(str, rest))


class SteppedRun:
    """A run of named steps against a program in a session. The first step
    to fail ends the run with status 1, keeping the screen as it was then in
    OUTPUT/first-failure.png and the session's LOGS beside it."""

    LOGS = ()

    def __init__(self, program, output, session):
        self.program = program
        self.output = output
        self.session = session
        self.app = None             # the program, once started
        self.steps = 0
        self.started = time.monotonic()

    def plan(self):
        """The steps, in order, as (name, action) pairs."""
        raise NotImplementedError

    def run(self):
        steps = self.plan()
        for name, action in steps:
            self.step(name, action)
        print(f"all {len(steps)} steps passed in {time.monotonic() - self.started:.1f} s", flush=True)

    def step(self, name, action):
        self.steps += 1
        began = time.monotonic()
        try:
            action()
        except Failure as failure:
            self.fail(name, str(failure))
        except Exception as error:  # a tool or a D-Bus call that broke is a failure too
            self.fail(name, f"{type(error).__name__}: {error}")
        print(f"ok {self.steps} - {name} ({time.monotonic() - began:.1f} s)", flush=True)

    def fail(self, name, message):
        print(f"not ok {self.steps} - {name}\n  {message}", flush=True)
        if self.app and self.app.poll() is not None:
            print(f"  the program had ended, with status {self.app.returncode}", flush=True)
        if self.app:
            print(f"  the program's output ends: {self.session.said(self.app)}", flush=True)
        try:
            print(f"  {self.session.described()}", flush=True)
        except Exception as error:
            print(f"  the session could not be described: {error}", flush=True)
        try:
            path = os.path.join(self.output, "first-failure.png")
            self.session.save_png(self.session.screenshot(), path)
            print(f"  screen kept in {path}", flush=True)
        except Exception as error:
            print(f"  no screenshot: {error}", flush=True)
        for log in self.LOGS:
            source = os.path.join(self.session.home, log)
            if os.path.exists(source):
                shutil.copy(source, os.path.join(self.output, log))
        raise SystemExit(1)

    def check(self, condition, message):
        check(condition, message)

    def stop(self):
        self.session.stop()


def main(doc, make_run, args=2, before=None, prepare=None):
    """Runs a script's steps: PROGRAM OUTPUT_FOLDER and `args` - 2 more on
    the command line (else the usage line of `doc`, status 2). `before()`
    may end the script first with a status of its own (or start it again
    elsewhere); `make_run(program, output, extra)` makes the SteppedRun, and
    `prepare(run)` readies its started session. Returns 0, 1 on a failure,
    or SKIP when the session cannot be had here."""
    if len(sys.argv) != args + 1:
        print(next(line for line in doc.splitlines() if line.startswith("usage:")), file=sys.stderr)
        return 2
    if before:
        status = before()
        if status is not None:
            return status
    program, output = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(output, exist_ok=True)
    for stale in os.listdir(output):
        if os.path.isfile(os.path.join(output, stale)):
            os.remove(os.path.join(output, stale))

    # ctest's timeout and a ^C end the run through the same clean-up.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda number, frame: sys.exit(128 + number))

    run = make_run(program, output, sys.argv[3:])
    try:
        try:
            run.session.start()
            if prepare:
                prepare(run)
        except Unavailable as reason:
            print(f"skipped: {reason}", flush=True)
            return SKIP
        except Exception as error:
            print(f"not ok - {run.session.WHAT}\n  {error}", flush=True)
            return 1
        run.run()
        return 0
    finally:
        run.stop()
