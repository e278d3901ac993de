#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

"""Enter held down on the status dialog, with the keyboard's autorepeat on,
and Enter pressed twice on it.

usage: held_key_under_x.py PROGRAM OUTPUT_FOLDER

The press confirms the dialog; held long enough, its repeats reach the board
and must not press Sair there, nor then the About window's OK, which would
end the program and lose the board. Nor may a second press, soon after the
first, as people press twice to be sure; one a moment later presses Sair.
Each hold and each double press is a step; the first one to fail ends the
run, keeping the screen in OUTPUT_FOLDER/first-failure.png with the logs.
Exits 77 (skipped) when no X server can be started here, 1 on any failure.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from board_under_x import ABOUT, BOARD, EM_USO, SCREEN, STATUS, Run  # noqa: E402
import xsession  # noqa: E402
from xsession import Session  # noqa: E402

# The X server's own autorepeat: the first repeat after 660 ms, then 25 a
# second, as a desktop's keyboard settings have it.
REPEAT_DELAY_MS = 660
REPEAT_RATE = 25
PILOT = "Ana"


class HeldKeySession(Session):
    TOOLS = Session.TOOLS + ("xset",)


class HeldKeyRun(Run):
    LOGS = ("vazevuz-1.log", "openbox.log", "xvfb.log")

    def __init__(self, program, output):
        super().__init__(program, output, HeldKeySession(*SCREEN))

    def hold_enter(self, channel, seconds, first):
        dialog = self.open_dialog(channel)
        if first:
            self.click_in_dialog(dialog, EM_USO)
            self.name_box_ready(dialog)
            self.session.xdotool("type", "--delay", "30", PILOT)
        self.session.xdotool("keydown", "Return")
        # The hold itself is what is tested: it lasts this long.
        time.sleep(seconds)
        self.session.xdotool("keyup", "Return")
        self.gone(STATUS)
        self.expected[channel] = "red"
        self.board_settles()
        self.board_still_shown()

    def board_still_shown(self):
        self.check(self.app.poll() is None, f"the program ended, with status {self.app.returncode}")
        self.check(self.session.windows(BOARD) == [self.board], "the board is no longer shown")
        self.check(not self.session.windows(ABOUT), "the About window came up")

    def enter_twice(self, channel, apart):
        self.open_dialog(channel)
        # xdotool lets each key go halfway to the next press.
        self.session.xdotool("key", "--delay", str(int(apart * 1000)), "Return", "Return")
        self.gone(STATUS)
        self.expected[channel] = "red"
        self.board_settles()
        self.board_still_shown()

    def enter_later(self):
        self.open_dialog(17)
        self.session.xdotool("key", "Return")
        self.gone(STATUS)
        self.expected[17] = "red"
        self.board_settles()
        self.pause_as_a_person()
        self.session.xdotool("key", "Return")
        self.one_window(ABOUT)

    def plan(self):
        steps = [("the board comes up", lambda: (self.start_program(1), self.board_settles()))]
        for row, (channel, seconds) in enumerate(((12, 0.3), (13, 0.8), (14, 1.5))):
            steps.append((f"Enter held {seconds} s on Status sets the channel, and the board stays",
                          lambda channel=channel, seconds=seconds, first=row == 0:
                          self.hold_enter(channel, seconds, first)))
        for channel, apart in ((15, 0.15), (16, 0.4)):
            steps.append((f"Enter twice on Status, {apart} s apart, sets the channel, and the board stays",
                          lambda channel=channel, apart=apart: self.enter_twice(channel, apart)))
        steps.append(("Enter on Sair a moment after the dialog closed shows the About window", self.enter_later))
        return steps


def prepare(run):
    run.session.run(["xset", "r", "on"])
    run.session.run(["xset", "r", "rate", str(REPEAT_DELAY_MS), str(REPEAT_RATE)])


def main():
    return xsession.main(__doc__, lambda program, output, _: HeldKeyRun(program, output), prepare=prepare)


if __name__ == "__main__":
    sys.exit(main())
