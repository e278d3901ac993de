#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The windows' places under one window manager, and a size forced on the board.

usage: window_managers_under_x.py PROGRAM OUTPUT_FOLDER WINDOW_MANAGER REQUEST

WINDOW_MANAGER is one that xsession.Session knows. The board comes up
centred, the status dialog opens three times with its frame at (220, 270)
and the About window comes up centred, each within a pixel. With REQUEST
"maximise" or "fullscreen", the window manager is first asked to put the
board in that state, where the board must show its content whole in its
middle on the sky, and to take it out again, which must bring the board back
to its own size and place; with "none", nothing is asked. Exits 77 (skipped)
when no X server can be started here, 1 on any failure.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from board_under_x import (ABOUT, ABOUT_SIZE, BOARD, BOARD_SIZE, BOX_SAMPLES, LIME, SCREEN,  # noqa: E402
                           STATUS_FRAME_AT, STATUS_SIZE, Run, box_origin)
from xsession import WAIT, Failure, Session, WindowWatch, wait_until  # noqa: E402

# The colour around the board's and About window's content at any size but
# their own.
SKY = (217, 233, 249)

# The window states a row may ask for the board through wmctrl, as a
# window manager's keyboard shortcut would.
REQUESTS = {"none": None, "maximise": "maximized_vert,maximized_horz", "fullscreen": "fullscreen"}


class WindowManagerRun(Run):
    LOGS = ("vazevuz-1.log", "xvfb.log")
    # The window managers whose frame told before the board is shown is not
    # the one they draw, or that tell none: fluxbox 1.3.5 tells none, 1.3.7
    # a grip it leaves off, and mutter 48 no frame at all. The board moves
    # into place once there, and nowhere else.
    MOVE_THE_BOARD_ONCE = ("fluxbox", "mutter")

    def __init__(self, program, output, window_manager, request):
        super().__init__(program, output, session=Session(*SCREEN, window_manager=window_manager))
        self.LOGS = self.LOGS + (f"{window_manager}.log",)
        self.request = request      # the window state asked for the board, if any
        self.states = REQUESTS[request]
        self.board_place = None

    def one_window(self, name, timeout=WAIT):
        # Window managers name their frames after the windows they hold:
        # fluxbox's own, and mutter 48's, which its client mutter-x11-frames
        # makes, with a WM_CLASS of its own. The program's windows are the
        # ones its process made. xdotool may list a window twice.
        found = wait_until(lambda: list(dict.fromkeys(w for w in self.session.windows(name)
                                                      if self.session.prop(w, "_NET_WM_PID") == str(self.app.pid))),
                           timeout)
        self.check(found, f'no window "{name}" appeared within {timeout:.0f} s')
        self.check(len(found) == 1, f'{len(found)} windows "{name}" are shown')
        return found[0]

    def centred(self, window, size):
        """Waits for the frame to be centred: a window manager that does not
        tell the frame before mapping has the window moved once shown."""
        def probe():
            try:
                self.check_centred(window, size)
                return True
            except Failure:
                return False

        wait_until(probe, WAIT)
        self.check_centred(window, size)

    def board_centred(self):
        self.start_program(1, watched=True)
        try:
            self.centred(self.board, BOARD_SIZE)
            geometry = self.session.geometry(self.board)
            self.origin = self.board_place = (geometry["x"], geometry["y"])
            self.board_settles()
            moves = 1 if self.session.window_manager in self.MOVE_THE_BOARD_ONCE else 0
            self.check_unmoved(self.watch, self.board, "the board", moves)
        finally:
            self.watch.close()

    def dialog_in_place(self, box, unmoved):
        """The dialog's frame at (220, 270); with `unmoved`, mapped there and
        never moved since: the frame is known from the first opening."""
        watch = WindowWatch(self.session.display)
        try:
            dialog = self.open_dialog(box)

            def frame():
                geometry, extents = self.frame_of(dialog)
                return (geometry["x"] - extents["left"], geometry["y"] - extents["top"])

            # A window manager that does not tell the frame before mapping
            # has the dialog moved once it is shown, at its first opening.
            wait_until(lambda: all(abs(a - b) <= 1 for a, b in zip(frame(), STATUS_FRAME_AT)), WAIT)
            at = frame()
            self.check(all(abs(a - b) <= 1 for a, b in zip(at, STATUS_FRAME_AT)),
                       f"the dialog's frame is at {at}, not at {STATUS_FRAME_AT}")
            self.check_size(dialog, STATUS_SIZE)
            if unmoved:
                self.check_unmoved(watch, dialog)
        finally:
            watch.close()
        self.escape_dialog()

    def holder(self, window):
        """The window right below the root that holds `window`: the window
        manager's frame, whatever it is named."""
        while True:
            out = self.session.run(["xwininfo", "-children", "-id", str(window)])
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", out).group(1), 16)
            if "(the root window)" in re.search(r"Parent window id: .*", out).group(0):
                return window
            window = parent

    def check_unmoved(self, watch, window, name="the dialog", moves=0):
        """The frame holding `window` has stayed where it was mapped, or
        moved no more than `moves` times since."""
        holder = self.holder(window)
        watch.collect()
        last, places = None, None
        for kind, seen, detail in watch.timeline:
            if seen != holder:
                continue
            if kind == "place":
                last = detail
                if places is not None:
                    places.append(detail)
            elif places is None:
                places = [last]
        self.check(places is not None, f"{name}'s mapping was not seen")
        if self.session.window_manager in Session.PLACES_AFTER_MAPPING:
            places = places[1:]
        places = [place for place in places if place is not None]
        shown = [place for seen, place in enumerate(places) if not seen or place != places[seen - 1]]
        moved = len(shown) - 1
        self.check(moved <= moves, f"{name}'s frame moved {moved} {'time' if moved == 1 else 'times'} once mapped, "
                                   f"not at most {moves}: it was at {places}")

    def client_size(self):
        geometry = self.session.geometry(self.board)
        return geometry["width"], geometry["height"]

    def wmctrl(self, change):
        self.session.run(["wmctrl", "-i", "-r", str(self.board), "-b", f"{change},{self.states}"])

    def forced_size_keeps_the_board_whole(self):
        self.wmctrl("add")
        seen = {}

        def probe():
            """The board's content in the middle of whatever size the window
            has now, both larger than its own: some window managers get there
            in steps."""
            geometry = self.session.geometry(self.board)
            picture = self.session.screenshot()
            if self.session.geometry(self.board) != geometry:
                return False
            x, y, width, height = geometry["x"], geometry["y"], geometry["width"], geometry["height"]
            corner = (x + (width - BOARD_SIZE[0]) // 2, y + (height - BOARD_SIZE[1]) // 2)
            box = tuple(a + b for a, b in zip(corner, box_origin(0)))
            edges = ((x, y), (x + width - 1, y + height - 1), (x + width // 2, y), (x, y + height // 2))
            seen.update(size=(width, height), box=box,
                        box_colors={picture.pixel(box[0] + dx, box[1] + dy) for dx, dy in BOX_SAMPLES},
                        edge_colors={picture.pixel(*point) for point in edges})
            return (width > BOARD_SIZE[0] and height > BOARD_SIZE[1] and seen["box_colors"] == {LIME}
                    and seen["edge_colors"] == {SKY})

        wait_until(probe, WAIT, interval=0.05)
        size = "x".join(map(str, seen["size"]))
        self.check(seen["size"][0] > BOARD_SIZE[0] and seen["size"][1] > BOARD_SIZE[1],
                   f"the window manager left the board at {size}")
        self.check(seen["box_colors"] == {LIME},
                   f"at {size}, 72.010's box is not lime at {seen['box']}: that place shows {seen['box_colors']}")
        self.check(seen["edge_colors"] == {SKY},
                   f"at {size}, the board's edges show {seen['edge_colors']}, not the sky {SKY}")

    def board_back_in_place(self):
        self.wmctrl("remove")
        self.check(wait_until(lambda: self.client_size() == BOARD_SIZE, WAIT),
                   f"the board did not get its size back: it is {self.client_size()}")
        self.centred(self.board, BOARD_SIZE)
        geometry = self.session.geometry(self.board)
        self.check((geometry["x"], geometry["y"]) == self.board_place,
                   f"the board came back at {geometry['x'], geometry['y']}, not at {self.board_place}")
        self.board_settles()

    def about_centred(self):
        self.has_focus(self.board, BOARD)
        self.session.xdotool("key", "alt+r")
        self.about = self.one_window(ABOUT)
        self.centred(self.about, ABOUT_SIZE)

    def plan(self):
        steps = [("the board comes up centred, its frame moved no more than once", self.board_centred)]
        if self.states:
            steps += [
                (f"asked for {self.request}, the board shows 72.010 in its place in the middle, on the sky",
                 self.forced_size_keeps_the_board_whole),
                (f"{self.request} undone, the board is back at its own size and place", self.board_back_in_place),
            ]
        steps += [
            ("opening 1 of Status has its frame at (220,270)", lambda: self.dialog_in_place(0, unmoved=False)),
            ("opening 2 of Status is mapped with its frame at (220,270)",
             lambda: self.dialog_in_place(24, unmoved=True)),
            ("opening 3 of Status is mapped with its frame at (220,270)",
             lambda: self.dialog_in_place(49, unmoved=True)),
        ]
        steps += [
            ("Alt+R shows Sobre o Vazevuz centred", self.about_centred),
            ("Enter in Sobre o Vazevuz ends the program with status 0", self.enter_ends_the_program),
        ]
        return steps


def main():
    def make_run(program, output, extra):
        window_manager, request = extra
        return WindowManagerRun(program, output, window_manager, request)

    return xsession.main(__doc__, make_run, args=4)


if __name__ == "__main__":
    sys.exit(main())
