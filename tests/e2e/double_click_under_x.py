#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

"""A double click on a channel box that the status dialog comes up over.

usage: double_click_under_x.py PROGRAM OUTPUT_FOLDER

On a 1280x800 screen the dialog, at its fixed place, covers the lower half
of 72.390 with its OK button. The first click of a double click there opens
the dialog; the second must do nothing in it, where it would apply whatever
the dialog was left with to the channel: a pilot's name to a free channel,
or "Livre" to one in use. A click after that works as always. Each case is
a step; the first one to fail ends the run, keeping the screen in
OUTPUT_FOLDER/first-failure.png with the logs. Exits 77 (skipped) when no X
server can be started here, 1 on any failure.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_under_x import BOX_SIZE, EM_USO, LIVRE, STATUS, Run, box_origin  # noqa: E402
import xsession  # noqa: E402
from xsession import Session  # noqa: E402

SCREEN = (1280, 800)
COVERED = 19      # 72.390
ELSEWHERE = 0     # 72.010, clear of the dialog
PILOT = "Ana"


class DoubleClickRun(Run):
    LOGS = ("vazevuz-1.log", "openbox.log", "xvfb.log")

    def __init__(self, program, output):
        super().__init__(program, output, Session(*SCREEN))

    def covered_point(self):
        x, y = box_origin(COVERED)
        return self.origin[0] + x + BOX_SIZE[0] // 2, self.origin[1] + y + BOX_SIZE[1] * 3 // 4

    def ok_lies_over_the_box(self):
        dialog = self.open_dialog(ELSEWHERE)
        ox, oy = self.dialog_point(dialog, (0, 0))
        x, y = self.covered_point()
        ok = (200, 80, 75, 25)
        self.check(ox + ok[0] <= x < ox + ok[0] + ok[2] and oy + ok[1] <= y < oy + ok[1] + ok[3],
                   f"OK, at ({ox + ok[0]}, {oy + ok[1]}), does not lie over 72.390's point ({x}, {y})")
        self.escape_dialog()

    def leave_dialog_with(self, choice, name=None):
        """Sets 72.010 with the dialog, which then opens as it was left."""
        dialog = self.open_dialog(ELSEWHERE)
        self.click_in_dialog(dialog, choice)
        if name:
            self.name_box_ready(dialog)
            self.session.xdotool("type", "--delay", "30", name)
        self.session.xdotool("key", "Return")
        self.gone(STATUS)
        self.expected[ELSEWHERE] = "red" if name else "lime"
        self.board_settles()

    def double_click_leaves_channel(self):
        x, y = self.covered_point()
        self.session.xdotool("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "120", "1")
        dialog = self.one_window(STATUS)
        self.has_focus(dialog, STATUS)
        self.session.xdotool("mousemove", "2", "2")
        self.escape_dialog()

    def click_after_applies(self):
        x, y = self.covered_point()
        self.click(x, y)
        dialog = self.one_window(STATUS)
        self.has_focus(dialog, STATUS)
        # A click of its own on OK.
        self.pause_as_a_person()
        self.click(x, y)
        self.gone(STATUS)
        self.expected[COVERED] = "red"
        self.board_settles()

    def plan(self):
        return [
            ("the board comes up", lambda: (self.start_program(1), self.board_settles())),
            ("the dialog's OK lies over 72.390", self.ok_lies_over_the_box),
            ("the dialog is left at Em Uso with a name", lambda: self.leave_dialog_with(EM_USO, PILOT)),
            ("a double click on free 72.390 leaves it free", self.double_click_leaves_channel),
            ("a click on OK after the double click sets it in use", self.click_after_applies),
            ("the dialog is left at Livre", lambda: self.leave_dialog_with(LIVRE)),
            ("a double click on 72.390 in use leaves it in use", self.double_click_leaves_channel),
        ]


def main():
    return xsession.main(__doc__, lambda program, output, _: DoubleClickRun(program, output))


if __name__ == "__main__":
    sys.exit(main())
