#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program as a native Wayland client of weston, used from outside.

usage: board_under_weston.py PROGRAM OUTPUT_FOLDER own|qt-default|qt

weston runs on its X11 backend inside a private Xvfb, so that xdotool's input
reaches it and ImageMagick's import reads its output. weston leaves the
windows' title bars to the program. With "own", the program draws its own:
the board's with its title, minimise and close, the status dialog's and the
About window's with their title alone. With "qt-default", for a program
built without its own, Qt draws its default ones, with minimise, maximise
and close on every window. Either way the status dialog, moved to another
workspace where weston has workspaces, comes back at a click on the board.
With any title bars, where weston tiles windows instead (weston 14), the
status dialog, tiled with a name typed in it, keeps its size and its
contents; it is kept in OUTPUT_FOLDER/tiled.png. With "qt", Qt's own title bars are
asked for (QT_WAYLAND_DECORATION=bradient), as a user may, with minimise,
maximise and close on every window: the board is maximised with its button,
the status dialog keeps its size when its maximise button is pressed, and
once minimised it comes back at a click on the board it blocks; the channel
set before must survive that and everything after. Whenever the status
dialog comes up, the board around it must show every box it does not cover
at its place. weston places windows
where it likes, so the board is found on the screen by its first channel
box. The board as it looks maximised is kept in
OUTPUT_FOLDER/maximised.png, and the windows with their own title bars in
OUTPUT_FOLDER/board.png, dialog.png and about.png; on a failure the screen
is kept in OUTPUT_FOLDER/first-failure.png with the logs. Exits 77 (skipped)
when Xvfb or weston cannot be started here, 1 on any failure.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_under_x import (BOARD_SIZE, BOX_LEFT, BOX_PLACES, BOX_SAMPLES, BOX_SIZE, BOX_TOP, EM_USO,  # noqa: E402
                           LIME, LIVRE, NOME, RED, color_name)
import xsession  # noqa: E402
from xsession import Cover, Failure, Session, SteppedRun, Unavailable, wait_until  # noqa: E402

SCREEN = (1024, 768)
BACKGROUND = (48, 48, 48)        # weston's, around the windows
SURROUND = (217, 233, 249)       # the sky colour around a board of forced size
BUTTON_FACE = (239, 239, 239)    # the dialog's background and Qt's title bars

# The title bars, Qt's and the program's alike: the content from the
# top-left of the decorated window, the title bar's height, and the place of
# each button from the right edge of the decorated window, inwards: close,
# then maximise and minimise in Qt's, minimise in the board's own.
FRAME_CONTENT = (3, 30)
TITLE_BAR_HEIGHT = 30
BUTTON_SIZE = 18
BUTTON_SLOTS = [(-8 - 18 * (i + 1) - 5 * i, -8 - 18 * i - 5 * i) for i in range(3)]
TITLE_BUTTONS_Y = 14             # from the top of a decorated window
DIALOG_FRAME = (3 + 382 + 3, 30 + 115 + 3)
MAXIMISE = (586 + 3 + (BUTTON_SLOTS[1][0] + BUTTON_SLOTS[1][1]) // 2, TITLE_BUTTONS_Y - FRAME_CONTENT[1])
MAXIMISE_FROM_FRAME_RIGHT = (BUTTON_SLOTS[1][0] + BUTTON_SLOTS[1][1]) // 2
MINIMISE_FROM_FRAME_RIGHT = (BUTTON_SLOTS[2][0] + BUTTON_SLOTS[2][1]) // 2
CLOSE_FROM_FRAME_RIGHT = (BUTTON_SLOTS[0][0] + BUTTON_SLOTS[0][1]) // 2
# Where the window menu's icon goes, at the left of a title bar.
ICON_SPAN = (3 + 5, 3 + 5 + 22)
EXIT_BUTTON = (504 + 32, 328 + 24)

CHANNEL = 12                     # 72.250, set in use
OTHER = 30                       # 72.610, opened and cancelled
PILOT = "Ana"

# weston 14 (Debian 13's) has no workspaces: its Super+Shift+arrows tile the
# active window instead of moving it to another workspace.
WORKSPACES_UNTIL = 14

# Slow enough for a build with AddressSanitizer on two busy cores.
STARTUP = 60.0
SETTLE = xsession.WAIT


class WestonSession(Session):
    """Xvfb with weston inside, both owned by this process."""

    TOOLS = ("Xvfb", "weston", "xdotool", "xdpyinfo", "setxkbmap", "import", "convert")
    SERVERS = ("Xvfb", "weston")
    SOCKET = "vazevuz-e2e"
    WHAT = "the weston session"

    def _start_desktop(self):
        self.run(["setxkbmap", "us"])
        self._start_weston()

    def _start_weston(self):
        # No lock screen, fade, panel or on-screen keyboard: a slow run must
        # not find the screen locked, the board must see the whole output,
        # and nothing may cover the windows when the name box takes the focus.
        config = os.path.join(self.home, "weston.ini")
        with open(config, "w", encoding="utf-8") as out:
            out.write("[core]\nidle-time=0\n\n[shell]\nlocking=false\nanimation=none\nstartup-animation=none\n"
                      "panel-position=none\nbackground-color=0xff%02x%02x%02x\nnum-workspaces=2\n\n"
                      "[input-method]\npath=\n"
                      % BACKGROUND)
        width, height = self.size
        weston = self.spawn(["weston", "--backend=x11-backend.so", "--use-pixman", f"--width={width}",
                             f"--height={height}", f"--socket={self.SOCKET}", f"--config={config}"], log="weston.log")
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], self.SOCKET)

        def ready():
            if weston.poll() is not None:
                return True
            return os.path.exists(socket) and self.screenshot().pixel(width // 2, 5) == BACKGROUND

        wait_until(ready, STARTUP, interval=0.1)
        if weston.poll() is not None or not os.path.exists(socket):
            raise Unavailable("weston did not start: " + self.log_tail("weston.log"))
        if self.screenshot().pixel(width // 2, 5) != BACKGROUND:
            raise RuntimeError("weston's desktop did not come up: " + self.log_tail("weston.log"))
        self._share_pointer()

    def _share_pointer(self):
        """Puts weston's pointer where the X pointer is. weston takes the X
        pointer's place only as it comes into weston's window, and follows
        its motion from there: started under the pointer, it keeps its own
        at the corner, and every click lands away from where xdotool aims.
        A window put over weston's and taken away brings the pointer in."""
        middle = (self.size[0] // 2, self.size[1] // 2)
        self.xdotool("mousemove", *map(str, middle))
        Cover(self.display, self.size).close()

        def drawn_there():
            # weston draws the pointer into its output, its tip at its place.
            picture = self.screenshot()
            return any(picture.pixel(middle[0] + dx, middle[1] + dy) != BACKGROUND
                       for dx in range(-3, 4) for dy in range(-3, 4))

        if not wait_until(drawn_there, STARTUP, interval=0.1):
            raise RuntimeError("weston's pointer did not come where the X pointer is")

    def __init__(self, width, height, title_bars):
        super().__init__(width, height)
        self.title_bars = title_bars

    def has_workspaces(self):
        version = self.run(["weston", "--version"]).split()[-1]
        return int(version.split(".")[0]) < WORKSPACES_UNTIL

    def tiles(self):
        return not self.has_workspaces()

    def program_environment(self):
        env = dict(self.env)
        if self.title_bars == "qt":
            env["QT_WAYLAND_DECORATION"] = "bradient"
        # No X display to fall back to: a Wayland client or nothing.
        env.pop("DISPLAY", None)
        env["WAYLAND_DISPLAY"] = self.SOCKET
        env["QT_QPA_PLATFORM"] = "wayland"
        return env

    def spawn_program(self, program, log):
        with open(os.path.join(self.home, log), "ab") as out:
            process = subprocess.Popen([program], env=self.program_environment(), stdin=subprocess.DEVNULL,
                                       stdout=out, stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process


class Run(SteppedRun):
    LOGS = ("vazevuz.log", "weston.log", "xvfb.log")

    def __init__(self, program, output, title_bars):
        super().__init__(program, output, WestonSession(*SCREEN, title_bars))
        self.title_bars = title_bars
        self.origin = None          # the board's content on the screen
        self.dialog = None          # the status dialog's decorated window
        self.expected = ["lime"] * 50

    def alive(self):
        self.check(self.app.poll() is None,
                   f"the program ended, with status {self.app.returncode}: {self.program_log()}")

    def program_log(self):
        try:
            with open(os.path.join(self.session.home, "vazevuz.log"), encoding="utf-8", errors="replace") as log:
                return " / ".join(log.read().strip().splitlines()[-3:]) or "no output"
        except OSError:
            return "no log"

    # --- reading the board --------------------------------------------------------

    @staticmethod
    def find_board(picture):
        """The top-left of the board's content, found by its first channel
        box, or None. The box's lime starts inside a one-pixel border, and a
        box is wider than anything else lime on the screen but the legend,
        which lies below."""
        width, height = picture.width, picture.height
        rows = picture._pixels
        lime = bytes(LIME)
        needle = lime * 40
        for y in range(height):
            row = rows[y * width * 3:(y + 1) * width * 3]
            at = row.find(needle)
            while at >= 0 and at % 3:
                at = row.find(needle, at + 1)
            if at >= 0:
                x = at // 3
                return x - 1 - BOX_LEFT[0], y - 1 - BOX_TOP[0]
        return None

    def board_settles(self, timeout=SETTLE, where=None):
        """Waits for two screenshots in a row to show the board as expected,
        wherever weston has it, and keeps its place. `where` may add a
        condition on the place."""
        last = {"seen": None, "origin": None}

        def probe():
            picture = self.session.screenshot()
            origin = self.find_board(picture)
            seen = xsession.box_colors(picture, origin, BOX_PLACES, BOX_SAMPLES, color_name) if origin else None
            agreed = (seen == self.expected and origin == last["origin"] and last["seen"] == self.expected
                      and (where is None or where(picture, origin)))
            last.update(seen=seen, origin=origin)
            return agreed

        if not wait_until(probe, timeout, interval=0.1):
            self.alive()
            if last["seen"] != self.expected:
                raise Failure("the board is not as expected: " + xsession.differences(last["seen"], self.expected))
            spans = self.surround_spans(self.session.screenshot(), last["origin"])
            raise Failure(f"the board's content is at {last['origin']}, with the surround colour reaching "
                          f"{spans} pixels to its left, right, top and bottom")
        self.origin = last["origin"]

    def surround_spans(self, picture, origin):
        """How far the surround colour reaches from each side of the content:
        left, right, top, bottom."""
        def reach(x, y, dx, dy):
            count = 0
            while picture.pixel(x, y) == SURROUND:
                count += 1
                x, y = x + dx, y + dy
            return count

        ox, oy = origin
        width, height = BOARD_SIZE
        middle_x, middle_y = ox + width // 2, oy + height // 2
        return (reach(ox - 1, middle_y, -1, 0), reach(ox + width, middle_y, 1, 0),
                reach(middle_x, oy - 1, 0, -1), reach(middle_x, oy + height, 0, 1))

    def centred(self, picture, origin):
        left, right, top, bottom = self.surround_spans(picture, origin)
        return min(left, right, top, bottom) > 50 and abs(left - right) <= 1 and abs(top - bottom) <= 1

    @staticmethod
    def title_bar_ink(picture, frame):
        """The columns of a decorated window's title bar, inside its edges,
        where something is drawn on the bar's colour: the title, an icon,
        buttons."""
        left, top, right, _ = frame
        background = picture.pixel(left + 3, top + TITLE_BAR_HEIGHT // 2)
        return [x for x in range(left + 3, right - 2)
                if any(max(abs(a - b) for a, b in zip(picture.pixel(x, y), background)) > 40
                       for y in range(top + 5, top + TITLE_BAR_HEIGHT - 5))]

    def check_title_alone(self, picture, frame, what):
        """The title bar holds the window's title, centred, and nothing else:
        no icon, no buttons."""
        left, _, right, _ = frame
        ink = self.title_bar_ink(picture, frame)
        self.check(ink, f"{what}'s title bar shows no title")
        middle = (left + right) / 2
        self.check(ink[0] > left + ICON_SPAN[1] and ink[-1] < right + BUTTON_SLOTS[2][0]
                   and abs((ink[0] + ink[-1]) / 2 - middle) <= 3,
                   f"{what}'s title bar has more than its title: something drawn from {ink[0] - left} to "
                   f"{ink[-1] - left} pixels from its left edge, on a bar {right - left + 1} wide")

    def check_qt_buttons(self, picture, frame, what):
        """Qt's own title bar: close, maximise and minimise, and the title."""
        left, _, right, _ = frame
        ink = self.title_bar_ink(picture, frame)
        missing = [name for name, span in zip(("close", "maximise", "minimise"), BUTTON_SLOTS)
                   if not any(right + 1 + span[0] <= x < right + 1 + span[1] for x in ink)]
        self.check(not missing, f"{what}'s title bar, Qt's, lacks {', '.join(missing)}")
        self.check(any(left + ICON_SPAN[1] <= x < right + BUTTON_SLOTS[2][0] for x in ink),
                   f"{what}'s title bar, Qt's, shows no title")

    @staticmethod
    def window_box(picture):
        """The rectangle (left, top, right, bottom) of whatever covers weston's
        background, the pointer left out."""
        rows = [y for y in range(picture.height)
                if sum(1 for x in range(0, picture.width, 2) if picture.pixel(x, y) != BACKGROUND) >= 50]
        if not rows:
            return None
        middle = (rows[0] + rows[-1]) // 2
        columns = [x for x in range(picture.width) if picture.pixel(x, middle) != BACKGROUND]
        return columns[0], rows[0], columns[-1], rows[-1]

    # --- acting ---------------------------------------------------------------------

    def click(self, x, y):
        self.session.xdotool("mousemove", str(x), str(y), "click", "1")

    def rest_pointer(self):
        # On weston's bare background or the surround: no hover text.
        self.session.xdotool("mousemove", "1", str(SCREEN[1] - 2))

    def board_point(self, point):
        return self.origin[0] + point[0], self.origin[1] + point[1]

    def box_centre(self, index):
        return self.board_point((BOX_LEFT[index % 9] + BOX_SIZE[0] // 2, BOX_TOP[index // 9] + BOX_SIZE[1] // 2))

    def open_dialog(self, index):
        """Clicks a box and finds the status dialog by what it covers: the
        rows where most of the screen changed."""
        before = self.session.screenshot()
        self.click(*self.box_centre(index))
        self.rest_pointer()
        found = {}

        def shown():
            picture = self.session.screenshot()
            frame = self.changed_block(before, picture)
            if frame and frame == found.get("frame"):
                return True
            found["frame"] = frame
            return False

        if not wait_until(shown, SETTLE, interval=0.1):
            self.alive()
            raise Failure("no status dialog came up after a click on a box")
        # Its right and bottom edges, which stand out from whatever lies
        # behind; a title bar over another of the same colour does not.
        _, _, right, bottom = found["frame"]
        self.dialog = right - DIALOG_FRAME[0] + 1, bottom - DIALOG_FRAME[1] + 1, right, bottom
        self.board_intact_around(self.dialog)

    def board_intact_around(self, frame):
        """Every box that the window at `frame` leaves uncovered shows its
        colour at its place on the board: the board keeps its content where
        it was, and draws nothing of its own over it, such as a second title
        bar that pushes the content down."""
        picture = self.session.screenshot()
        left, top, right, bottom = frame
        wrong = []
        for index, (x, y) in enumerate(BOX_PLACES):
            points = [(self.origin[0] + x + dx, self.origin[1] + y + dy) for dx, dy in BOX_SAMPLES]
            if any(left <= px <= right and top <= py <= bottom for px, py in points):
                continue
            seen = {picture.pixel(px, py) for px, py in points}
            if seen != {LIME if self.expected[index] == "lime" else RED}:
                wrong.append(f"box {index} ({72.010 + 0.02 * index:.3f}) shows "
                             + ", ".join(color_name(rgb) for rgb in sorted(seen)))
        self.check(not wrong, "with the status dialog open, the board does not show its boxes where they were: "
                              + "; ".join(wrong[:5]) + (f" and {len(wrong) - 5} more" if len(wrong) > 5 else ""))

    @staticmethod
    def changed_block(before, after):
        """The rectangle (left, top, right, bottom) of the rows and columns
        where a new window covers what was there, ignoring thin changes like
        a title bar greying out; None when there is none."""
        width = before.width
        a, b = before._pixels, after._pixels
        rows = []
        for y in range(before.height):
            start, end = y * width * 3, (y + 1) * width * 3
            if a[start:end] == b[start:end]:
                continue
            count = sum(1 for i in range(start, end, 3) if a[i:i + 3] != b[i:i + 3])
            if count >= 300:
                rows.append(y)
        rows = Run.longest_run(rows)
        if len(rows) < 100:
            return None
        top, bottom = rows[0], rows[-1]
        middle = (top + bottom) // 2
        columns = Run.longest_run([x for x in range(width) if before.pixel(x, middle) != after.pixel(x, middle)])
        return columns[0], top, columns[-1], bottom

    @staticmethod
    def longest_run(numbers):
        """The longest run of consecutive numbers in a sorted list: the window
        itself, not a title bar elsewhere that changed its colour."""
        runs = []
        for number in numbers:
            if runs and number - runs[-1][-1] <= 2:
                runs[-1].append(number)
            else:
                runs.append([number])
        return max(runs, key=len) if runs else []

    # --- the steps -------------------------------------------------------------------

    def start_program(self):
        self.app = self.session.spawn_program(self.program, "vazevuz.log")
        self.rest_pointer()
        self.board_settles(timeout=STARTUP)

    def dialog_client(self):
        left, top, _, _ = self.dialog
        return left + FRAME_CONTENT[0], top + FRAME_CONTENT[1]

    def name_box_ready(self):
        """Em Uso chosen, the name box empty and with the focus ring, as the
        screen shows them."""
        ox, oy = self.dialog_client()
        x, y, w, h = NOME

        def probe():
            picture = self.session.screenshot()
            chosen = max(picture.pixel(ox + EM_USO[0], oy + EM_USO[1])) < 128
            # Leaves out the text cursor at the left, which blinks.
            inside = {picture.pixel(ox + px, oy + py)
                      for px in range(x + 8, x + w - 4) for py in range(y + 4, y + h - 4)}
            r, g, b = picture.pixel(ox + x, oy + y + h // 2)
            return chosen and inside == {(255, 255, 255)} and b > r + 60

        self.check(wait_until(probe, SETTLE, interval=0.1),
                   "after Em Uso, the name box is not shown empty and focused")

    def set_channel(self):
        self.open_dialog(CHANNEL)
        client = self.dialog_client()
        self.click(client[0] + EM_USO[0], client[1] + EM_USO[1])
        self.rest_pointer()
        # Em Uso empties the name box and gives it the focus.
        self.name_box_ready()
        self.session.xdotool("type", "--delay", "50", PILOT)
        self.session.xdotool("key", "Return")
        self.expected[CHANNEL] = "red"
        self.board_settles()

    def board_title_bar(self):
        """Its title, the window menu's icon, minimise and close; no maximise."""
        picture = self.session.screenshot()
        self.session.save_png(picture, os.path.join(self.output, "board.png"))
        ox, oy = self.origin
        left, top = ox - FRAME_CONTENT[0], oy - FRAME_CONTENT[1]
        right = ox + BOARD_SIZE[0] + FRAME_CONTENT[0] - 1
        ink = self.title_bar_ink(picture, (left, top, right, oy))

        def drawn(span, edge):
            return any(edge + span[0] <= x < edge + span[1] for x in ink)

        if self.title_bars == "qt-default":
            self.check_qt_buttons(picture, (left, top, right, oy), "the board")
            return
        self.check(drawn(ICON_SPAN, left), "the board's title bar has no icon for its window menu")
        self.check(drawn(BUTTON_SLOTS[0], right + 1) and drawn(BUTTON_SLOTS[1], right + 1),
                   "the board's title bar lacks its close or minimise button")
        self.check(not drawn(BUTTON_SLOTS[2], right + 1),
                   "the board's title bar has a third button, where maximise would be")
        self.check(drawn((ICON_SPAN[1] + 40, BOARD_SIZE[0] // 2 + 40), left), "the board's title bar shows no title")

    def dialog_title_bar(self):
        self.open_dialog(OTHER)
        picture = self.session.screenshot()
        self.session.save_png(picture, os.path.join(self.output, "dialog.png"))
        if self.title_bars == "qt-default":
            self.check_qt_buttons(picture, self.dialog, "the status dialog")
        else:
            self.check_title_alone(picture, self.dialog, "the status dialog")
        self.session.xdotool("key", "Escape")
        self.board_settles()

    def dialog_comes_back(self, hide, hidden_how):
        """Hidden by `hide`, the open dialog leaves the board blocked; a click
        on the board brings it back with the keyboard focus, open as it was
        left, so that Escape cancels it."""
        self.rest_pointer()
        board_only = self.session.screenshot()

        def dialog_seen():
            return self.changed_block(board_only, self.session.screenshot()) is not None

        def settled(probe):
            last = {"seen": None}

            def agreed():
                seen = probe()
                same = seen == last["seen"]
                last["seen"] = seen
                return same and seen
            return wait_until(agreed, SETTLE, interval=0.1)

        self.open_dialog(OTHER)
        hide()
        self.rest_pointer()
        self.check(settled(lambda: not dialog_seen()), f"the status dialog is still shown after {hidden_how}")
        # A click on the blocked board, on its sky above the boxes.
        self.click(*self.board_point((300, 8)))
        self.rest_pointer()
        self.check(settled(dialog_seen), f"the status dialog, after {hidden_how}, did not come back at a click "
                                         "on the board")
        # Shown as the active window: its title drawn dark, not greyed out,
        # once the compositor has given it the focus, which may come a
        # moment after it is drawn.
        seen = {"ink": None}

        def title_dark():
            picture = self.session.screenshot()
            block = self.changed_block(board_only, picture)
            if block is None:
                return False
            _, _, right, bottom = block
            left, top = right - DIALOG_FRAME[0] + 1, bottom - DIALOG_FRAME[1] + 1
            middle = (left + right) // 2
            seen["ink"] = min(max(picture.pixel(x, y)) for x in range(middle - 40, middle + 40)
                              for y in range(top + 5, top + TITLE_BAR_HEIGHT - 5))
            return seen["ink"] < 80

        self.check(wait_until(title_dark, SETTLE, interval=0.1),
                   f"the status dialog came back, after {hidden_how}, but not as the active window: its title "
                   f"is greyed out (at darkest {seen['ink']}) {SETTLE:.0f} s after it was seen")
        self.session.xdotool("key", "Escape")
        self.check(settled(lambda: not dialog_seen()),
                   "the status dialog came back without the keyboard focus: Escape did not cancel it")
        self.board_settles()
        self.alive()

    def dialog_minimised_comes_back(self):
        def minimise():
            _, top, right, _ = self.dialog
            self.click(right + MINIMISE_FROM_FRAME_RIGHT, top + TITLE_BUTTONS_Y)

        self.dialog_comes_back(minimise, "its minimise button")

    def dialog_moved_away_comes_back(self):
        if not self.session.has_workspaces():
            print("  weston has no workspaces here: nothing to move the dialog to", flush=True)
            return

        def to_other_workspace():
            # weston takes the focused window to the next workspace and goes
            # there with it; the user goes back to the board's.
            self.session.xdotool("key", "super+shift+Down")
            self.session.xdotool("key", "super+Up")

        self.dialog_comes_back(to_other_workspace, "it was moved to another workspace")

    def dialog_client_picture(self, picture, frame):
        """The dialog's contents as `picture` shows them in `frame`, but for
        the name box, where the text cursor blinks."""
        left, top = frame[0] + FRAME_CONTENT[0], frame[1] + FRAME_CONTENT[1]
        x, y, w, h = NOME
        return [picture.pixel(left + px, top + py) for py in range(DIALOG_FRAME[1] - FRAME_CONTENT[1] - 3)
                for px in range(DIALOG_FRAME[0] - 2 * FRAME_CONTENT[0])
                if not (x <= px < x + w and y <= py < y + h)]

    def dialog_tiled_keeps_its_size(self):
        """weston 14 tiles the focused window at Super+Shift+arrows, and
        gives it the size of half the screen: the status dialog keeps its
        own, with the choice and the name typed in it."""
        if not self.session.tiles():
            print("  weston does not tile windows here: Super+Shift+arrows move them to another workspace",
                  flush=True)
            return
        self.rest_pointer()
        board_only = self.session.screenshot()
        self.open_dialog(OTHER)
        client = self.dialog_client()
        self.click(client[0] + EM_USO[0], client[1] + EM_USO[1])
        self.rest_pointer()
        self.name_box_ready()
        self.session.xdotool("type", "--delay", "50", PILOT)
        typed = {"picture": None}

        def name_shown():
            picture = self.session.screenshot()
            x, y, w, h = NOME
            inked = any(max(picture.pixel(client[0] + px, client[1] + py)) < 100
                        for px in range(x + 4, x + w // 2) for py in range(y + 4, y + h - 4))
            same = inked and typed["picture"] is not None and self.dialog_client_picture(
                picture, self.dialog) == self.dialog_client_picture(typed["picture"], self.dialog)
            typed["picture"] = picture
            return same

        self.check(wait_until(name_shown, SETTLE, interval=0.1), f"the name {PILOT} typed is not shown")
        designed = self.dialog_client_picture(typed["picture"], self.dialog)
        before = self.dialog
        self.session.xdotool("key", "super+shift+Down")
        # Tiled, the dialog goes where weston puts it, at the tile's size
        # first; it has kept its own once it stands elsewhere at that size,
        # the same for several looks in a row: no resizing back and forth.
        seen = {"frames": []}

        def size_of(frame):
            return None if frame is None else (frame[2] - frame[0] + 1, frame[3] - frame[1] + 1)

        def still_elsewhere_at_its_size():
            block = self.changed_block(board_only, self.session.screenshot())
            seen["frames"] = (seen["frames"] + [block])[-10:]
            return (block != before and size_of(block) == DIALOG_FRAME and len(seen["frames"]) == 10
                    and len(set(seen["frames"])) == 1)

        kept = wait_until(still_elsewhere_at_its_size, SETTLE, interval=0.1)
        picture = self.session.screenshot()
        self.session.save_png(picture, os.path.join(self.output, "tiled.png"))
        frame = seen["frames"][-1]
        size = size_of(frame)
        self.check(kept, f"the status dialog, tiled, did not come to rest elsewhere at its own size "
                         f"{DIALOG_FRAME[0]}x{DIALOG_FRAME[1]} within {SETTLE:.0f} s: it was at {before}, last seen "
                         f"at {frame}" + (f", {size[0]}x{size[1]}" if size else "")
                         + f", {len(set(seen['frames']))} different in the last {len(seen['frames'])} looks")
        self.dialog = frame
        self.check(self.dialog_client_picture(picture, frame) == designed,
                   "the status dialog, tiled, does not show its choice and name as they were")
        self.alive()
        # The dialog keeps its choice for the next channel opened: Livre, as
        # it was.
        client = self.dialog_client()
        self.click(client[0] + LIVRE[0], client[1] + LIVRE[1])
        self.rest_pointer()
        self.session.xdotool("key", "Escape")
        self.check(wait_until(lambda: self.changed_block(board_only, self.session.screenshot()) is None, SETTLE,
                              interval=0.1), "the status dialog, tiled, did not close at Escape")
        self.board_settles()
        self.alive()

    def maximise_board(self):
        before = self.origin
        self.click(*self.board_point(MAXIMISE))
        self.rest_pointer()
        self.board_settles(where=lambda picture, origin: origin != before and self.centred(picture, origin))
        picture = self.session.screenshot()
        self.session.save_png(picture, os.path.join(self.output, "maximised.png"))
        left, right, top, bottom = self.surround_spans(picture, self.origin)
        print(f"  content at {self.origin}, surround left {left}, right {right}, top {top}, bottom {bottom}",
              flush=True)
        self.alive()

    def hover(self):
        # Each repaint after the forced size would have broken the protocol.
        for point in (self.board_point(EXIT_BUTTON), self.box_centre(CHANNEL), self.box_centre(OTHER)):
            self.session.xdotool("mousemove", *map(str, point))
            time.sleep(1.0)
            self.alive()
        self.rest_pointer()
        self.board_settles()

    def dialog_keeps_its_size(self):
        """Qt's title bar offers the dialog a maximise button: pressed, the
        dialog must keep its size. Maximised, its close box would lie over
        the maximised board's, and a double click there would cancel the
        dialog and then close the board."""
        self.open_dialog(OTHER)
        _, top, right, _ = self.dialog
        client = self.dialog_client()
        self.click(right + MAXIMISE_FROM_FRAME_RIGHT, top + TITLE_BUTTONS_Y)
        self.rest_pointer()
        last = {"corners": None}

        def as_designed():
            picture = self.session.screenshot()
            corners = tuple(picture.pixel(x, y) for x in (20, SCREEN[0] - 20) for y in (60, SCREEN[1] - 20))
            inside = picture.pixel(client[0] + 5, client[1] + 5)
            agreed = corners == last["corners"] and set(corners) != {BUTTON_FACE} and inside == BUTTON_FACE
            last["corners"] = corners
            return agreed

        self.check(wait_until(as_designed, SETTLE, interval=0.1),
                   "the status dialog did not keep its size after its maximise button")
        self.alive()
        self.session.xdotool("mousemove", str(SCREEN[0] - 1 + CLOSE_FROM_FRAME_RIGHT), str(TITLE_BUTTONS_Y),
                             "click", "--repeat", "2", "1")
        self.rest_pointer()
        self.alive()
        self.session.xdotool("key", "Escape")
        self.board_settles(where=self.centred)
        self.alive()

    def exit_with_zero(self):
        self.click(*self.board_point(EXIT_BUTTON))
        self.rest_pointer()
        self.check(wait_until(lambda: self.find_board(self.session.screenshot()) is None, SETTLE, interval=0.1),
                   "the board is still shown after Sair")
        # The About window comes up with the keyboard focus on its OK: it has
        # come up once the screen holds more than the background and stays.
        last = {"picture": None}

        def about_shown():
            picture = self.session.screenshot()
            shown = picture.pixel(SCREEN[0] // 2, SCREEN[1] // 2) != BACKGROUND
            settled = shown and last["picture"] == picture.ppm
            last["picture"] = picture.ppm
            return settled

        self.check(wait_until(about_shown, SETTLE, interval=0.1), "no About window came up after Sair")
        self.alive()
        if self.title_bars != "qt":
            picture = self.session.screenshot()
            self.session.save_png(picture, os.path.join(self.output, "about.png"))
            frame = self.window_box(picture)
            self.check(frame, "the About window cannot be found on the screen")
            if self.title_bars == "own":
                self.check_title_alone(picture, frame, "the About window")
            else:
                self.check_qt_buttons(picture, frame, "the About window")
        self.session.xdotool("key", "Return")
        deadline = time.monotonic() + SETTLE
        while self.app.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        status = self.app.poll()
        self.check(status is not None, f"the program was still running {SETTLE:.0f} s after Enter")
        self.check(status == 0, f"the program ended with status {status}: {self.program_log()}")

    def plan(self):
        if self.title_bars in ("own", "qt-default"):
            own = self.title_bars == "own"
            return [
                ("the board comes up on weston with every box lime", self.start_program),
                ("the board's title bar has minimise and close, no maximise" if own
                 else "the board's title bar is Qt's, with minimise, maximise and close", self.board_title_bar),
                ("the status dialog's title bar has its title alone" if own
                 else "the status dialog's title bar is Qt's", self.dialog_title_bar),
                ("the dialog, moved to another workspace, comes back focused at a click on the board",
                 self.dialog_moved_away_comes_back),
                ("the dialog, tiled, keeps its size, its choice and the name typed in it",
                 self.dialog_tiled_keeps_its_size),
                ("Em Uso, a name and Enter turn one box red", self.set_channel),
                ("hovering Sair and the boxes keeps the program running", self.hover),
                ("Sair shows the About window with " + ("its title alone" if own else "Qt's title bar")
                 + ", and Enter ends the program with status 0", self.exit_with_zero),
            ]
        return [
            ("the board comes up on weston with every box lime", self.start_program),
            ("the dialog, tiled, keeps its size, its choice and the name typed in it",
             self.dialog_tiled_keeps_its_size),
            ("Em Uso, a name and Enter turn one box red", self.set_channel),
            ("the maximise button centres the board on the sky colour", self.maximise_board),
            ("hovering Sair and the boxes keeps the program running", self.hover),
            ("the dialog keeps its size, and a double click on the board's close box with it open "
             "leaves the channel red", self.dialog_keeps_its_size),
            ("the dialog, minimised, comes back focused at a click on the board", self.dialog_minimised_comes_back),
            ("Sair and Enter end the program with status 0", self.exit_with_zero),
        ]


def main():
    def make_run(program, output, extra):
        title_bars, = extra
        if title_bars not in ("own", "qt-default", "qt"):
            raise SystemExit("the title bars are 'own', 'qt-default' or 'qt', not " + repr(title_bars))
        return Run(program, output, title_bars)

    return xsession.main(__doc__, make_run, args=3)


if __name__ == "__main__":
    sys.exit(main())
