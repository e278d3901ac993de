#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program as a native Wayland client of weston, used from outside.

usage: board_under_weston.py PROGRAM OUTPUT_FOLDER

weston runs on its X11 backend inside a private Xvfb, so that xdotool's input
reaches it and ImageMagick's import reads its output. Qt draws the windows'
title bars itself there, with a maximise button on every window; the board
is maximised with it, the status dialog keeps its size when it is pressed,
and the channel set before must survive that and everything after. weston places windows where it likes, so
the board is found on the screen by its first channel box. The board as it
looks maximised is kept in OUTPUT_FOLDER/maximised.png; on a failure the
screen is kept in OUTPUT_FOLDER/first-failure.png with the logs. Exits 77
(skipped) when Xvfb or weston cannot be started here, 1 on any failure.
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_under_x import (BOARD_SIZE, BOX_LEFT, BOX_PLACES, BOX_SAMPLES, BOX_SIZE, BOX_TOP, EM_USO,  # noqa: E402
                           LIME, NOME, color_name)
import xsession  # noqa: E402
from xsession import Failure, Session, SteppedRun, Unavailable, wait_until  # noqa: E402

SCREEN = (1024, 768)
BACKGROUND = (48, 48, 48)        # weston's, around the windows
SURROUND = (217, 233, 249)       # the sky colour around a board of forced size
BUTTON_FACE = (239, 239, 239)    # the dialog's background and Qt's title bars

# Qt's decorations, from the top-left of a window's content: its maximise
# button, and the content from the top-left of the decorated window.
MAXIMISE = (549, -16)
FRAME_CONTENT = (3, 30)
MAXIMISE_FROM_FRAME_RIGHT = -39
CLOSE_FROM_FRAME_RIGHT = -17
TITLE_BUTTONS_Y = 14             # from the top of a decorated window
EXIT_BUTTON = (504 + 32, 328 + 24)

CHANNEL = 12                     # 72.250, set in use
OTHER = 30                       # 72.610, opened and cancelled
PILOT = "Ana"

# Slow enough for a build with AddressSanitizer on two busy cores.
STARTUP = 60.0
SETTLE = 15.0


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
                      "panel-position=none\nbackground-color=0xff%02x%02x%02x\n\n[input-method]\npath=\n"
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

    def program_environment(self):
        env = dict(self.env)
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

    def __init__(self, program, output):
        super().__init__(program, output, WestonSession(*SCREEN))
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
        self.dialog = found["frame"]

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
        if len(rows) < 100:
            return None
        top, bottom = rows[0], rows[-1]
        middle = (top + bottom) // 2
        columns = [x for x in range(width) if before.pixel(x, middle) != after.pixel(x, middle)]
        return columns[0], top, columns[-1], bottom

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
        self.session.xdotool("key", "Return")
        deadline = time.monotonic() + SETTLE
        while self.app.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        status = self.app.poll()
        self.check(status is not None, f"the program was still running {SETTLE:.0f} s after Enter")
        self.check(status == 0, f"the program ended with status {status}: {self.program_log()}")

    def plan(self):
        return [
            ("the board comes up on weston with every box lime", self.start_program),
            ("Em Uso, a name and Enter turn one box red", self.set_channel),
            ("the maximise button centres the board on the sky colour", self.maximise_board),
            ("hovering Sair and the boxes keeps the program running", self.hover),
            ("the dialog keeps its size, and a double click on the board's close box with it open "
             "leaves the channel red", self.dialog_keeps_its_size),
            ("Sair and Enter end the program with status 0", self.exit_with_zero),
        ]


def main():
    return xsession.main(__doc__, lambda program, output, _: Run(program, output))


if __name__ == "__main__":
    sys.exit(main())
