#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""A second start while the board runs: the running program's window comes
to the front and the second start ends, status 0.

usage: dbus-run-session -- one_board_under_x.py PROGRAM OUTPUT_FOLDER

Runs on the session bus it is given, which must be its own. Exits 77
(skipped) when no X server can be started here, 1 on any failure.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from board_under_x import (ABOUT, BOARD, EM_USO, SCREEN, STATUS, Run)  # noqa: E402
from xsession import Cover, Session, wait_until  # noqa: E402

NAME = "Ana"


class OneBoard(Run):
    def __init__(self, program, output, session):
        super().__init__(program, output, session=session)
        self.starts = 1

    def start_again(self, env=None):
        self.starts += 1
        return self.session.spawn([self.program], log=f"vazevuz-{self.starts}.log", env=env)

    def ends_with_zero(self, process, timeout=15):
        self.check(wait_until(lambda: process.poll() is not None, timeout),
                   f"the second start was still running {timeout} s later")
        self.check(process.returncode == 0, f"the second start ended with status {process.returncode}")

    def covered(self, name):
        """Puts another program's window in front of everything, the given
        one included."""
        cover = Cover(self.session.display, SCREEN)
        self.check(wait_until(lambda: self.session.stacking()[-1:] == [cover.window], 5),
                   f"the cover did not come in front of {name}")
        return cover

    def comes_to_front(self, window, name):
        self.check(wait_until(lambda: self.session.stacking()[-1:] == [window], 5),
                   f'"{name}" is not in front: the stack is {self.session.stacking()}, it is {window}')
        self.has_focus(window, name)

    def channel_in_use(self):
        dialog = self.open_dialog(10)
        self.click_in_dialog(dialog, EM_USO)
        self.name_box_ready(dialog)
        self.session.xdotool("type", NAME)
        self.session.xdotool("key", "Return")
        self.gone(STATUS)
        self.expected[10] = "red"
        self.board_settles()

    def second_start_raises(self, window, name):
        cover = self.covered(name)
        try:
            self.ends_with_zero(self.start_again())
            self.comes_to_front(window, name)
        finally:
            cover.close()

    def board_raised_and_unchanged(self):
        self.second_start_raises(self.board, BOARD)
        boards = self.session.windows(BOARD)
        self.check(boards == [self.board], f"the boards shown are {boards}, not just the first one")
        self.board_settles()
        self.check(self.app.poll() is None, "the first start ended")

    def dialog_raised(self):
        dialog = self.open_dialog(20)
        self.second_start_raises(dialog, STATUS)
        self.escape_dialog()

    def about_raised(self):
        self.has_focus(self.board, BOARD)
        self.session.xdotool("key", "alt+r")
        self.about = self.one_window(ABOUT)
        self.second_start_raises(self.about, ABOUT)
        self.check(not self.session.windows(BOARD), "the board came back with the About window")

    def unreachable_bus_starts_normally(self):
        env = dict(self.session.env)
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.session.home, "no-bus-here")
        self.app = self.start_again(env)
        self.board = self.one_window(BOARD, timeout=15)
        self.origin = tuple(self.session.geometry(self.board)[axis] for axis in ("x", "y"))
        self.expected = ["lime"] * 50
        self.board_settles(10)
        self.session.xdotool("key", "alt+F4")
        self.exits_with_zero(5)

    def plan(self):
        return [
            ("the board comes up", lambda: self.start_program(1)),
            ("72.210 set in use", self.channel_in_use),
            ("a second start ends with 0, the board in front, one board, 72.210 still red",
             self.board_raised_and_unchanged),
            ("with Status open, a second start brings Status to the front", self.dialog_raised),
            ("with Sobre o Vazevuz shown, a second start brings it to the front", self.about_raised),
            ("Enter in Sobre o Vazevuz ends the first start with status 0", self.enter_ends_the_program),
            ("with a bus that does not answer, the program starts as usual", self.unreachable_bus_starts_normally),
        ]


def given_bus():
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        print("not ok - no session bus: run under dbus-run-session", flush=True)
        return 1
    return None


def main():
    return xsession.main(__doc__, lambda program, output, _: OneBoard(program, output,
                                                                     Session(*SCREEN, session_bus=True)),
                         before=given_bus, prepare=lambda run: run.session.add_letters(NAME))


if __name__ == "__main__":
    sys.exit(main())
