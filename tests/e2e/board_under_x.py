#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

"""The real program on a real X server, used only from outside.

usage: board_under_x.py PROGRAM OUTPUT_FOLDER

Every check is a named step; the first one to fail ends the run, and the
screen as it was then is kept in OUTPUT_FOLDER/first-failure.png with the
logs of the program and of the X session. Exits 77 (skipped) when no X
server can be started here, 1 on any failure.
"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import WAIT, Failure, Session, SteppedRun, WindowWatch, XConnection, wait_until  # noqa: E402

BOARD = "Vazevuz - Equipe Vazevuz"
STATUS = "Status"
ABOUT = "Sobre o Vazevuz"

SCREEN = (1024, 768)
BOARD_SIZE = (586, 398)
STATUS_SIZE = (382, 115)
ABOUT_SIZE = (440, 300)
STATUS_FRAME_AT = (220, 270)

BOX_LEFT = (8, 72, 136, 200, 264, 328, 392, 460, 524)
BOX_TOP = (19, 83, 147, 211, 275, 339)
BOX_SIZE = (53, 22)
# The captions fill most of a box; these points, inside the sunken border,
# are clear of every caption's glyphs and of the keyboard's focus mark, two
# pixels all round inside the border.
BOX_SAMPLES = ((4, 3), (26, 3), (48, 3), (4, 18), (26, 18), (48, 18))
LEGEND = {"Livre": ((344, 347), "lime"), "Em uso": ((400, 347), "red")}

LIME, RED = (0, 255, 0), (255, 0, 0)

# The Motif window manager hints' bits for moving, a border and a title.
MOTIF_MOVE, MOTIF_BORDER, MOTIF_TITLE = 0x4, 0x2, 0x8

# Dialog controls, in its client area.
EM_USO = (24 + 7, 40 + 8)   # the radio button's circle
LIVRE = (24 + 7, 72 + 8)
NOME = (200, 40, 169, 24)

ACCENTED = "João Conceição"
TOO_LONG = "Simão Conceição Gonçalves"   # 25 characters, the 20th one a "ç"
KEPT = "Simão Conceição Gonç"

# Where the pointer rests between actions: on the bare root window, so that
# no hover text covers a box when the screen is read.
REST = (2, 2)


def box_origin(index):
    return BOX_LEFT[index % 9], BOX_TOP[index // 9]


BOX_PLACES = [box_origin(index) for index in range(50)]


def color_name(rgb):
    return {LIME: "lime", RED: "red"}.get(rgb, "rgb%s" % (rgb,))


def quoted(value):
    """The strings of an xprop value, unescaped."""
    if value is None:
        return None
    return [re.sub(r"\\(.)", r"\1", s) for s in re.findall(r'"((?:[^"\\]|\\.)*)"', value)]


class Run(SteppedRun):
    LOGS = ("vazevuz-1.log", "vazevuz-2.log", "openbox.log", "xvfb.log")

    def __init__(self, program, output, session=None, scale=1.0):
        super().__init__(program, output, session or Session(*SCREEN))
        self.scale = scale          # Qt's scale factor: window sizes grow by it
        self.board = None
        self.about = None
        self.watch = None           # what became of the board's frame from the start
        self.origin = None          # the board's client area on the screen
        self.expected = ["lime"] * 50

    # --- reading the board ------------------------------------------------------

    def box_colors(self, picture):
        """Each box's colour, read at points clear of its caption."""
        return xsession.box_colors(picture, self.origin, BOX_PLACES, BOX_SAMPLES, color_name)

    def board_settles(self, timeout=WAIT):
        """Waits for two screenshots in a row to show the board as expected:
        the boxes the dialog covered must have been painted again, and with
        them any change the dialog made."""
        last = {"seen": None}

        def probe():
            seen = self.box_colors(self.session.screenshot())
            agreed = seen == self.expected and last["seen"] == self.expected
            last["seen"] = seen
            return agreed

        if not wait_until(probe, timeout, interval=0.05):
            raise Failure("the board is not as expected: " + xsession.differences(last["seen"], self.expected))

    # --- windows ------------------------------------------------------------------

    def one_window(self, name, timeout=WAIT):
        found = wait_until(lambda: self.session.windows(name), timeout)
        self.check(found, f'no window "{name}" appeared within {timeout:.0f} s')
        self.check(len(found) == 1, f'{len(found)} windows "{name}" are shown')
        return found[0]

    def gone(self, name, timeout=WAIT):
        self.check(wait_until(lambda: not self.session.windows(name), timeout),
                   f'the window "{name}" is still shown after {timeout:.0f} s')

    def has_focus(self, window, name, timeout=WAIT):
        self.check(wait_until(lambda: self.session.focused_window() == window, timeout),
                   f'"{name}" ({window}) did not get the keyboard focus within {timeout:.0f} s')

    def frame_of(self, window):
        geometry = self.session.geometry(window)
        extents = self.session.frame_extents(window)
        self.check(geometry and extents, "the window has no geometry or frame extents")
        return geometry, extents

    def check_caption(self, window, caption):
        for prop in ("_NET_WM_NAME", "WM_NAME"):
            value = quoted(self.session.prop(window, prop))
            self.check(value == [caption], f'{prop} is {value}, not ["{caption}"]')

    def scaled(self, length):
        return int(length * self.scale + 0.5)

    def frame_rect(self, window):
        """The window with the window manager's frame: x, y, width, height."""
        geometry, extents = self.frame_of(window)
        return (geometry["x"] - extents["left"], geometry["y"] - extents["top"],
                geometry["width"] + extents["left"] + extents["right"],
                geometry["height"] + extents["top"] + extents["bottom"])

    def check_bare_title_bar(self, window, name):
        """The window asks for a border and a title, and for moving alone:
        no window menu, no minimise, maximise or close."""
        hints = [int(value, 16) for value in re.findall(r"0x[0-9a-f]+", self.session.prop(window, "_MOTIF_WM_HINTS") or "")]
        self.check(len(hints) == 5, f"{name} has no Motif hints: {hints}")
        flags, functions, decorations = hints[:3]
        self.check(flags & 3 == 3 and functions == MOTIF_MOVE and decorations == MOTIF_BORDER | MOTIF_TITLE,
                   f"{name} asks for functions {functions:#x} and decorations {decorations:#x} (flags {flags:#x}), "
                   f"not moving alone with a border and a title")

    def check_size(self, window, size):
        geometry, _ = self.frame_of(window)
        wanted = tuple(self.scaled(length) for length in size)
        self.check((geometry["width"], geometry["height"]) == wanted,
                   f"client area {geometry['width']}x{geometry['height']}, not {wanted[0]}x{wanted[1]}")

    def check_centred(self, window, size):
        """The frame, title bar and borders included, centred in the screen's
        work area to the pixel."""
        self.check_size(window, size)
        frame = self.frame_rect(window)
        area = self.session.work_area()
        for axis in (0, 1):
            centre = frame[axis] + frame[axis + 2] / 2
            wanted = area[axis] + area[axis + 2] / 2
            self.check(abs(centre - wanted) <= 1,
                       f"the frame {frame} is not centred along {'xy'[axis]}: its centre is at {centre}, "
                       f"the work area's {area} at {wanted}")

    def check_inside(self, window, name):
        """The whole frame on the screen, title bar first."""
        x, y, width, height = self.frame_rect(window)
        ax, ay, aw, ah = self.session.work_area()
        self.check(ax <= x and ay <= y, f"the title bar of {name} is off the screen: frame at ({x}, {y})")
        self.check(x + width <= ax + aw and y + height <= ay + ah,
                   f"{name}'s frame {(x, y, width, height)} does not fit the work area {(ax, ay, aw, ah)}")

    def check_stays(self, watch, name, window):
        """The frame was mapped where it is now and never moved since: no
        jump that anybody could see."""
        watch.collect()
        places = watch.places_once_mapped(name)
        self.check(places, f"the mapping of {name} was not seen")
        now = self.frame_rect(window)[:2]
        self.check(all(place == now for place in places),
                   f"{name}'s frame moved once mapped: it was at {places}, it is at {now}")

    # --- the status dialog ----------------------------------------------------------

    def click(self, x, y):
        self.session.click(x, y, REST)

    def open_dialog(self, index):
        x, y = box_origin(index)
        self.click(self.origin[0] + self.scaled(x + BOX_SIZE[0] // 2), self.origin[1] + self.scaled(y + BOX_SIZE[1] // 2))
        dialog = self.one_window(STATUS)
        self.has_focus(dialog, STATUS)
        return dialog

    def dialog_point(self, dialog, point):
        geometry = self.session.geometry(dialog)
        self.check(geometry, "the dialog is gone")
        return geometry["x"] + point[0], geometry["y"] + point[1]

    def click_in_dialog(self, dialog, point):
        self.click(*self.dialog_point(dialog, point))

    @staticmethod
    def pause_as_a_person():
        """Waits well past the desktop's double-click interval, however busy
        the machine: a key or click that comes sooner after the one that
        closed or opened the status dialog is its double, which the program
        holds back."""
        time.sleep(1.5)

    def escape_dialog(self):
        """Leaves the status dialog with Escape, and waits for the board to
        be painted again as expected where the dialog was."""
        self.session.xdotool("key", "Escape")
        self.gone(STATUS)
        self.board_settles()

    def name_box_ready(self, dialog):
        """Em Uso chosen, the name box empty, enabled and with the focus ring,
        as the screen shows them."""
        ox, oy = self.dialog_point(dialog, (0, 0))
        x, y, w, h = NOME

        def probe():
            picture = self.session.screenshot()
            dot = picture.pixel(ox + EM_USO[0], oy + EM_USO[1])
            chosen = max(dot) < 128
            # Leaves out the text cursor at the left, which blinks.
            inside = {picture.pixel(ox + px, oy + py)
                      for px in range(x + 8, x + w - 4) for py in range(y + 4, y + h - 4)}
            empty = inside == {(255, 255, 255)}
            r, g, b = picture.pixel(ox + x, oy + y + h // 2)
            ringed = b > r + 60
            return chosen and empty and ringed

        self.check(wait_until(probe, WAIT, interval=0.05),
                   "after Em Uso, the name box is not shown empty, enabled and focused")

    def copy_name(self, index):
        """Opens the dialog on a box, copies what the name box holds, and
        leaves with Escape."""
        dialog = self.open_dialog(index)
        x, y, w, h = NOME
        self.click_in_dialog(dialog, (x + w // 2, y + h // 2))
        self.session.xdotool("key", "ctrl+a", "ctrl+c")
        clipboard = XConnection(self.session.display)
        try:
            # ctrl+c is handled once the program gets to it; until then the
            # clipboard holds whatever it held.
            deadline = time.monotonic() + WAIT
            text = clipboard.clipboard()
            while text is None and time.monotonic() < deadline:
                time.sleep(0.05)
                text = clipboard.clipboard()
        finally:
            clipboard.close()
        self.escape_dialog()
        return text

    # --- the steps -------------------------------------------------------------------

    def start_program(self, run, watched=False):
        if watched:
            self.watch = WindowWatch(self.session.display)
        self.session.window_manager_caught_up()
        self.app = self.session.spawn([self.program], log=f"vazevuz-{run}.log")
        self.board = self.one_window(BOARD)
        geometry = self.session.geometry(self.board)
        self.origin = (geometry["x"], geometry["y"])
        self.expected = ["lime"] * 50

    def board_window(self):
        s = self.session
        self.check_caption(self.board, BOARD)
        wm_class = quoted(s.prop(self.board, "WM_CLASS"))
        self.check(wm_class == ["vazevuz", "Vazevuz "], f"WM_CLASS is {wm_class}, not ['vazevuz', 'Vazevuz ']")
        hints = s.prop(self.board, "WM_NORMAL_HINTS") or ""
        for bound in ("minimum", "maximum"):
            self.check(re.search(rf"program \w+ {bound} size: 586 by 398", hints),
                       f"the board's {bound} size is not 586x398: {hints!r}")
        self.check_centred(self.board, BOARD_SIZE)
        # Every size of the program icon, for the window manager to choose from.
        icons = re.findall(r"Icon \((\d+) x (\d+)\)", s.prop(self.board, "_NET_WM_ICON") or "")
        self.check(icons == [("32", "32"), ("64", "64"), ("128", "128")], f"_NET_WM_ICON holds {icons}")

    def board_stays(self):
        try:
            self.check_stays(self.watch, BOARD, self.board)
        finally:
            self.watch.close()

    def all_lime_at_start(self):
        self.board_settles()
        picture = self.session.screenshot()
        for caption, ((x, y), color) in LEGEND.items():
            rgb = picture.pixel(self.origin[0] + x + 3, self.origin[1] + y + 3)
            self.check(color_name(rgb) == color, f'the legend "{caption}" is {color_name(rgb)}, not {color}')

    def dialog_opens_in_place(self):
        dialog = self.open_dialog(10)
        geometry, extents = self.frame_of(dialog)
        frame = (geometry["x"] - extents["left"], geometry["y"] - extents["top"])
        self.check(frame == STATUS_FRAME_AT, f"the dialog's frame is at {frame}, not {STATUS_FRAME_AT}")
        self.check((geometry["width"], geometry["height"]) == STATUS_SIZE,
                   f"the dialog is {geometry['width']}x{geometry['height']}, not {STATUS_SIZE[0]}x{STATUS_SIZE[1]}")
        self.check_caption(dialog, STATUS)
        self.check_bare_title_bar(dialog, STATUS)
        owner = self.session.prop(dialog, "WM_TRANSIENT_FOR") or ""
        self.check(owner.endswith(hex(self.board)), f"the dialog is not kept above the board: {owner!r}")
        self.check("_NET_WM_STATE_MODAL" in (self.session.prop(dialog, "_NET_WM_STATE") or ""),
                   "the dialog does not say it is modal")

    def em_uso_and_accented_name(self):
        dialog = self.session.windows(STATUS)[0]
        self.click_in_dialog(dialog, EM_USO)
        self.name_box_ready(dialog)
        self.session.xdotool("type", "--delay", "30", ACCENTED)
        self.session.xdotool("key", "Return")
        self.gone(STATUS)
        self.expected[10] = "red"
        self.board_settles()

    def accented_name_reads_back(self):
        text = self.copy_name(20)
        self.check(text == ACCENTED, f"the name box holds {text!r}, not {ACCENTED!r}")

    def escape_changes_nothing(self):
        # With Em Uso and a name, OK would turn this lime box red.
        self.open_dialog(37)
        self.escape_dialog()
        # With Livre, OK would turn the red box lime.
        dialog = self.open_dialog(10)
        self.click_in_dialog(dialog, LIVRE)
        self.escape_dialog()

    def dialog_comes_back_after_drag(self):
        dialog = self.open_dialog(44)
        self.session.xdotool("windowmove", str(dialog), "40", "60")

        def moved():
            geometry, extents = self.frame_of(dialog)
            return (geometry["x"] - extents["left"], geometry["y"] - extents["top"]) != STATUS_FRAME_AT

        self.check(wait_until(moved, WAIT), "the dialog could not be dragged away")
        self.escape_dialog()
        dialog = self.open_dialog(44)
        geometry, extents = self.frame_of(dialog)
        frame = (geometry["x"] - extents["left"], geometry["y"] - extents["top"])
        self.check(frame == STATUS_FRAME_AT, f"after a drag the dialog opened at {frame}, not {STATUS_FRAME_AT}")
        self.escape_dialog()

    def long_name_is_cut(self):
        dialog = self.open_dialog(5)
        # The dialog keeps its choice between openings, and Em Uso empties
        # the name box only when it was not chosen already.
        self.click_in_dialog(dialog, LIVRE)
        self.click_in_dialog(dialog, EM_USO)
        self.name_box_ready(dialog)
        self.session.xdotool("type", "--delay", "30", TOO_LONG)
        self.session.xdotool("key", "Return")
        self.gone(STATUS)
        self.expected[5] = "red"
        self.board_settles()
        text = self.copy_name(5)
        self.check(text == KEPT, f"the name box holds {text!r}, not the first 20 characters {KEPT!r}")

    def livre_frees_a_box(self):
        dialog = self.open_dialog(10)
        self.click_in_dialog(dialog, LIVRE)
        self.session.xdotool("key", "Return")
        self.gone(STATUS)
        self.expected[10] = "lime"
        self.board_settles()

    def alt_r_shows_about(self):
        watch = WindowWatch(self.session.display)
        try:
            self.has_focus(self.board, BOARD)
            self.session.xdotool("key", "alt+r")
            about = self.one_window(ABOUT)
            watch.collect()
            self.check(wait_until(lambda: (self.session.geometry(self.board) or {}).get("state") == "IsUnMapped",
                                  WAIT), "the board is still mapped")
            self.check(not self.session.windows(BOARD), "the board is still shown")
            self.check_caption(about, ABOUT)
            self.check_bare_title_bar(about, ABOUT)
            self.check_centred(about, ABOUT_SIZE)
            self.check_stays(watch, ABOUT, about)
        finally:
            watch.close()
        # The watch that the second run's close relies on must see this.
        for kind, seen in (("creation", watch.created), ("mapping", watch.mapped)):
            self.check(any(name == ABOUT for _, name, *_ in seen),
                       f"the window watch missed the About window's {kind}; it saw {seen}")
        self.about = about

    def enter_ends_the_program(self):
        self.has_focus(self.about, ABOUT)
        self.session.xdotool("key", "Return")
        self.exits_with_zero()

    def exits_with_zero(self, timeout=WAIT, meanwhile=lambda: None):
        deadline = time.monotonic() + timeout
        while self.app.poll() is None and time.monotonic() < deadline:
            meanwhile()
            time.sleep(0.01)
        status = self.app.poll()
        self.check(status is not None, f"the program was still running {timeout:.0f} s later")
        self.check(status == 0, f"the program ended with status {status}")

    def window_manager_close(self):
        self.has_focus(self.board, BOARD)
        watch = WindowWatch(self.session.display)
        try:
            # openbox's own binding: it asks the window to close, as its
            # title-bar button does.
            self.session.xdotool("key", "alt+F4")
            self.exits_with_zero(meanwhile=watch.collect)
            watch.collect()
        finally:
            watch.close()
        # A window the program makes at all counts: one shown for an instant
        # before the program ended might never be mapped by openbox. openbox
        # makes windows of its own on a close, and Qt a 1x1 one to wake its
        # event reader on the way out; neither does.
        made = [seen for seen in watch.created
                if self.session.same_client(seen[0], self.board) and seen[2] != (1, 1)]
        self.check(not made and not watch.mapped,
                   f"windows came up on the way out: made {made}, shown {watch.mapped}")

    def plan(self):
        return [
            ("the board comes up", lambda: self.start_program(1, watched=True)),
            ("the board's caption, class, fixed size and centred frame", self.board_window),
            ("all fifty boxes and the legend start in their colours", self.all_lime_at_start),
            ("the board's frame has not moved since it was mapped", self.board_stays),
            ("a click on a box opens Status with its frame at (220,270), a title and no buttons",
             self.dialog_opens_in_place),
            ("Em Uso, an accented name and Enter turn that box red and no other", self.em_uso_and_accented_name),
            ("the accented name reads back from the name box", self.accented_name_reads_back),
            ("Escape on another box leaves the board as it was", self.escape_changes_nothing),
            ("the dialog opens at (220,270) again after being dragged", self.dialog_comes_back_after_drag),
            ("a 25-character name keeps its first 20 characters", self.long_name_is_cut),
            ("Livre and Enter turn a red box lime again", self.livre_frees_a_box),
            ("Alt+R hides the board and shows Sobre o Vazevuz centred, unmoved, with no buttons",
             self.alt_r_shows_about),
            ("Enter in Sobre o Vazevuz ends the program with status 0", self.enter_ends_the_program),
            ("a second run comes up with every box lime", lambda: (self.start_program(2), self.board_settles())),
            ("the window manager's close ends it at once, status 0, no About", self.window_manager_close),
        ]


def main():
    return xsession.main(__doc__, lambda program, output, _: Run(program, output),
                         prepare=lambda run: run.session.add_letters(ACCENTED + TOO_LONG))


if __name__ == "__main__":
    sys.exit(main())
