#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The board worked with the keyboard alone, on a real X server.

usage: keyboard_under_x.py PROGRAM OUTPUT_FOLDER

From the board as it comes up, with "Sair" focused, the arrows reach
72.490, Enter opens its dialog, the dialog's own keys set it "Em Uso" for
"Maria", and a second Enter, on the same box, frees it again; nothing
here moves or clicks the mouse. Every check is a named step; the first
one to fail ends the run, and the screen as it was then is kept in
OUTPUT_FOLDER/first-failure.png with the logs. Exits 77 (skipped) when no
X server can be started here, 1 on any failure.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from board_under_x import ABOUT, BOARD, STATUS, Run, box_origin  # noqa: E402
from xsession import WAIT, wait_until  # noqa: E402

BOX = 24            # 72.490: row 2, column 6
PILOT = "Maria"
BLACK = (0, 0, 0)


class KeyboardRun(Run):
    LOGS = ("vazevuz-1.log", "openbox.log", "xvfb.log")

    def keys(self, *names):
        self.session.xdotool("key", "--delay", "40", *names)

    def marked(self, picture, index):
        """Whether a box shows the focus mark: its corners just inside the
        border are black."""
        x, y = box_origin(index)
        ox, oy = self.origin
        return all(picture.pixel(ox + x + dx, oy + y + dy) == BLACK for dx, dy in ((1, 1), (51, 20)))

    def focus_mark_on(self, index):
        def probe():
            picture = self.session.screenshot()
            return [i for i in range(50) if self.marked(picture, i)] == ([index] if index is not None else [])

        where = "no box" if index is None else f"box {index} alone"
        self.check(wait_until(probe, WAIT, interval=0.05), f"the focus mark is not on {where}")

    def board_comes_up(self):
        self.start_program(1)
        self.board_settles()
        self.has_focus(self.board, BOARD)
        self.focus_mark_on(None)

    def arrows_reach_the_box(self):
        # Into the boxes at 72.010, then down two rows and right six columns.
        self.keys("Down", "Down", "Down", *["Right"] * 6)
        self.focus_mark_on(BOX)

    def open_by_enter(self):
        self.keys("Return")
        dialog = self.one_window(STATUS)
        self.has_focus(dialog, STATUS)
        self.check(not self.session.windows(ABOUT), "Enter on the box showed the About window")
        return dialog

    def set_in_use(self):
        dialog = self.open_by_enter()
        # From the name box, focused at the first opening, to the radio
        # buttons; Up chooses "Em Uso", which hands the focus back to the
        # emptied name box.
        self.keys("Tab", "Tab", "Tab", "Up")
        self.name_box_ready(dialog)
        self.session.xdotool("type", "--delay", "30", PILOT)
        self.keys("Return")
        self.gone(STATUS)
        self.expected[BOX] = "red"
        self.board_settles()

    def focus_back_on_the_box(self):
        self.has_focus(self.board, BOARD)
        self.focus_mark_on(BOX)

    def free_again(self):
        self.pause_as_a_person()
        self.open_by_enter()
        # The dialog kept "Em Uso" and the name; Down chooses "Livre", and
        # Enter there presses OK.
        self.keys("Tab", "Tab", "Tab", "Down", "Return")
        self.gone(STATUS)
        self.expected[BOX] = "lime"
        self.board_settles()
        self.focus_back_on_the_box()

    def escape_leaves_the_boxes(self):
        self.focus_mark_on(BOX)
        self.keys("Escape")
        self.focus_mark_on(None)
        self.check(self.app.poll() is None, "the program ended")
        self.check(self.session.windows(BOARD) == [self.board], "the board is not shown")

    def plan(self):
        return [
            ("the board comes up with Sair focused and no box marked", self.board_comes_up),
            ("Down, Down, Down and Right six times mark 72.490", self.arrows_reach_the_box),
            ("Enter opens Status; its keys set Em Uso for Maria and 72.490 turns red", self.set_in_use),
            ("the focus mark is back on 72.490", self.focus_back_on_the_box),
            ("Enter again reopens Status; Livre and Enter turn 72.490 lime", self.free_again),
            ("Escape takes the focus back to Sair; the board stays", self.escape_leaves_the_boxes),
        ]


def main():
    return xsession.main(__doc__, lambda program, output, _: KeyboardRun(program, output),
                         prepare=lambda run: run.session.add_letters(PILOT))


if __name__ == "__main__":
    sys.exit(main())
