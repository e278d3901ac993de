#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The windows on a screen too small for the board, at a scale.

usage: small_screen_under_x.py PROGRAM OUTPUT_FOLDER WIDTHxHEIGHT SCALE

Each window's title bar must be on the screen, so that it can be moved; a
window that fits must lie on it whole, the board and the About window
centred; and no frame may move once shown. Exits 77 (skipped) when no X server can be started
here, 1 on any failure.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from board_under_x import ABOUT, ABOUT_SIZE, BOARD, BOARD_SIZE, LIME, STATUS, STATUS_SIZE, Run  # noqa: E402
from xsession import WAIT, Session, WindowWatch, wait_until  # noqa: E402


class SmallScreen(Run):
    def check_placed(self, window, name, size):
        """A frame that fits the screen lies on it whole, centred; a larger
        one has its top-left corner, and so its title bar, at the screen's,
        give or take what positions in Qt's scaled units can reach."""
        self.check_size(window, size)
        x, y, width, height = self.frame_rect(window)
        ax, ay, aw, ah = self.session.work_area()
        if width <= aw and height <= ah:
            self.check_inside(window, name)
            self.check_centred(window, size)
            return
        reach = math.ceil(self.scale)
        self.check(ax <= x < ax + reach and ay <= y < ay + reach,
                   f"{name}'s frame is at ({x}, {y}), not at the work area's corner ({ax}, {ay})")

    def board_comes_up(self):
        self.start_program(1, watched=True)
        self.check_placed(self.board, BOARD, BOARD_SIZE)

    def board_stays_after_painting(self):
        # The first box shows lime once the board has been painted.
        x, y = self.origin[0] + self.scaled(8 + 2), self.origin[1] + self.scaled(19 + 3)
        self.check(wait_until(lambda: self.session.screenshot().pixel(x, y) == LIME, WAIT),
                   "the board was not painted")
        self.board_stays()

    def dialog_fits(self):
        dialog = self.open_dialog(0)
        self.check_size(dialog, STATUS_SIZE)
        self.check_inside(dialog, STATUS)
        self.session.xdotool("key", "Escape")
        self.gone(STATUS)

    def about_placed(self):
        watch = WindowWatch(self.session.display)
        try:
            self.has_focus(self.board, BOARD)
            self.session.xdotool("key", "alt+r")
            self.about = self.one_window(ABOUT)
            self.check_placed(self.about, ABOUT, ABOUT_SIZE)
            self.check_stays(watch, ABOUT, self.about)
        finally:
            watch.close()

    def plan(self):
        return [
            ("the board comes up with its title bar on the screen", self.board_comes_up),
            ("the board's frame has not moved since it was mapped", self.board_stays_after_painting),
            ("a click on a box opens Status wholly on the screen", self.dialog_fits),
            ("Alt+R shows Sobre o Vazevuz with its title bar on the screen, unmoved", self.about_placed),
            ("Enter in Sobre o Vazevuz ends the program with status 0", self.enter_ends_the_program),
        ]


def small_screen(program, output, screen):
    size, factor = screen
    width, height = (int(n) for n in size.split("x"))
    scale = float(factor)
    session = Session(width, height)
    session.env["QT_SCALE_FACTOR"] = factor
    return SmallScreen(program, output, session=session, scale=scale)


def main():
    return xsession.main(__doc__, small_screen, args=4)


if __name__ == "__main__":
    sys.exit(main())
