#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""A second start while the board runs: the running program's window comes
to the user, on the workspace shown, restored and in front, and the second
start ends, status 0, with a session bus or without one. A start on another
display has its own board, a board killed outright keeps no later start
from showing one, and a session bus that does not answer holds up no start.
Without a bus, nothing the program started is left running once it ends.

usage: dbus-run-session -- one_board_under_x.py PROGRAM OUTPUT_FOLDER

Runs on the session bus it is given, which must be its own. Exits 77
(skipped) when no X server can be started here, 1 on any failure.
"""

import os
import select
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from board_under_x import (ABOUT, BOARD, EM_USO, SCREEN, STATUS, Run)  # noqa: E402
from xsession import WAIT, Cover, Session, wait_until  # noqa: E402

NAME = "Ana"
# However the bus behaves, a start shows its board or ends no later than
# this after the slowest start here that no bus held up: the program waits
# two seconds at most for a bus, where libdbus would wait 25 for one that
# does not answer. What a start takes beyond that is the machine's.
HELD_UP_AT_MOST = 10


class BusDaemon:
    """A session bus apart from the test's own, which can be stopped: it
    then takes connections and answers none."""

    def __init__(self, home):
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, cwd=home)
        ready, _, _ = select.select([self.process.stdout], [], [], WAIT)
        self.address = self.process.stdout.readline().decode().strip() if ready else ""
        if not self.address:
            self.close()
            raise RuntimeError("dbus-daemon gave no address")

    def stop(self):
        self.process.send_signal(signal.SIGSTOP)

    def close(self):
        self.process.send_signal(signal.SIGCONT)
        self.process.terminate()
        self.process.wait(timeout=WAIT)


class SilentSocket:
    """A socket where a bus would be that takes connections and never
    reads them."""

    def __init__(self, home):
        self.path = os.path.join(home, "silent-bus")
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.bind(self.path)
        self.socket.listen(8)
        self.address = "unix:path=" + self.path

    def close(self):
        self.socket.close()
        os.unlink(self.path)


class OneBoard(Run):
    def __init__(self, program, output, session):
        super().__init__(program, output, session=session)
        self.starts = 1
        self.started_at = {}        # each later start: when it was made
        self.slowest_plain = 0.0    # the longest a start no bus held up took to show its board

    def start_again(self, env=None):
        self.starts += 1
        process = self.session.spawn([self.program], log=f"vazevuz-{self.starts}.log", env=env)
        self.started_at[process] = time.monotonic()
        return process

    def board_of(self, process, plain):
        """The one board a later start shows; one that no bus can have held
        up tells how long a start takes here."""
        board = self.one_window(BOARD)
        took = time.monotonic() - self.started_at[process]
        if plain:
            self.slowest_plain = max(self.slowest_plain, took)
        return board, took

    def start_within(self):
        """How long a start may take to show its board or end however the
        bus behaves, on this machine as it is now."""
        return self.slowest_plain + HELD_UP_AT_MOST

    def shown_in_time(self, process):
        """The board of a start that a bus in trouble must not hold up."""
        board, took = self.board_of(process, plain=False)
        self.check(took <= self.start_within(),
                   f"the board showed {took:.1f} s after the start, held up: the slowest start no bus held up "
                   f"took {self.slowest_plain:.1f} s")
        return board

    def on_bus(self, address):
        env = dict(self.session.env)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        return env

    def without_bus(self):
        env = dict(self.session.env)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        return env

    def left_running(self):
        """Processes of a bus started for this display, which libdbus starts
        on X11 for a client that has no bus ("autolaunch"), and which outlive
        it: "dbus-launch" and the "dbus-daemon" it starts."""
        display = f"DISPLAY={self.session.display}".encode()
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/comm", "rb") as comm:
                    name = comm.read().strip().decode(errors="replace")
                if name not in ("dbus-launch", "dbus-daemon"):
                    continue
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    if display in environ.read().split(b"\0"):
                        found.append(f"{name} ({pid})")
            except OSError:
                continue
        return found

    # --- workspaces -------------------------------------------------------------

    def current_workspace(self):
        value = self.session.prop(None, "_NET_CURRENT_DESKTOP")
        return int(value) if value is not None else None

    def show_workspace(self, number):
        self.session.run(["wmctrl", "-s", str(number)])
        self.check(wait_until(lambda: self.current_workspace() == number, WAIT),
                   f"openbox did not show workspace {number}: it shows {self.current_workspace()}")

    def viewable_here(self, window, name):
        """The window mapped on the workspace shown, which is still the one
        the user chose: the window came to the user, not the user to it."""
        chosen = self.current_workspace()

        def here():
            geometry = self.session.geometry(window) or {}
            desktop = self.session.prop(window, "_NET_WM_DESKTOP")
            return geometry.get("state") == "IsViewable" and desktop == str(chosen)

        self.check(wait_until(here, WAIT), f'"{name}" is not viewable on workspace {chosen}: it is '
                   f'{(self.session.geometry(window) or {}).get("state")} on workspace '
                   f'{self.session.prop(window, "_NET_WM_DESKTOP")}')
        self.check(self.current_workspace() == chosen,
                   f"the screen went to workspace {self.current_workspace()} instead")

    def ends_with_zero(self, process, timeout=WAIT):
        self.check(wait_until(lambda: process.poll() is not None, timeout),
                   f"the second start was still running {timeout:.0f} s later: {self.session.said(process)}")
        self.check(process.returncode == 0,
                   f"the second start ended with status {process.returncode}: {self.session.said(process)}")

    def covered(self, name):
        """Puts another program's window in front of everything, the given
        one included, as the user brings it there. openbox maps a window
        that comes within a second of the user's last key or click in
        another below that one, and the cover, mapped as soon as the window
        it covers is shown, came below it once in about ninety runs."""
        cover = Cover(self.session.display, SCREEN)
        self.check(wait_until(lambda: cover.window in self.session.stacking(), WAIT),
                   f"the window manager did not take the cover: the stack is {self.session.stacking()}")
        self.session.xdotool("windowactivate", str(cover.window))
        self.check(wait_until(lambda: self.session.stacking()[-1:] == [cover.window], WAIT),
                   f"the cover did not come in front of {name}: the stack is {self.session.stacking()}, "
                   f"the cover {cover.window}")
        return cover

    def comes_to_front(self, window, name):
        self.check(wait_until(lambda: self.session.stacking()[-1:] == [window], WAIT),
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

    def second_start_raises(self, window, name, env=None):
        cover = self.covered(name)
        try:
            self.ends_with_zero(self.start_again(env))
            self.comes_to_front(window, name)
        finally:
            self.uncover(cover)

    def uncover(self, cover):
        """Takes the cover away and waits until the window manager has let
        go of it: xdotool, looking through the windows while one of them
        vanishes, fails, and then finds no board at all."""
        cover.close()
        self.check(wait_until(lambda: cover.window not in self.session.stacking(), WAIT),
                   "the window manager still holds the cover")

    def board_raised_and_unchanged(self):
        self.second_start_raises(self.board, BOARD)
        boards = self.session.windows(BOARD)
        self.check(boards == [self.board], f"the boards shown are {boards}, not just the first one")
        self.board_settles()
        self.check(self.app.poll() is None, "the first start ended")

    def board_on_another_workspace(self):
        self.show_workspace(1)
        self.check(not self.session.windows(BOARD), "the board is still shown on workspace 1")
        self.ends_with_zero(self.start_again())
        self.viewable_here(self.board, BOARD)
        self.has_focus(self.board, BOARD)
        self.board_settles()

    def board_minimised(self):
        self.session.xdotool("windowminimize", str(self.board))
        self.gone(BOARD)
        self.ends_with_zero(self.start_again())
        self.viewable_here(self.board, BOARD)
        self.has_focus(self.board, BOARD)
        self.board_settles()

    def dialog_on_another_workspace(self):
        dialog = self.open_dialog(30)
        self.show_workspace(2)
        self.ends_with_zero(self.start_again())
        self.viewable_here(dialog, STATUS)
        self.viewable_here(self.board, BOARD)
        self.has_focus(dialog, STATUS)
        self.escape_dialog()

    def board_of_its_own_on_another_display(self):
        other = Session(*SCREEN, session_bus=True)
        # The same user's: the same bus and the same runtime folder.
        other.env["XDG_RUNTIME_DIR"] = self.session.env["XDG_RUNTIME_DIR"]
        try:
            other.start()
            other.window_manager_caught_up()
            process = other.spawn([self.program], log="vazevuz-other-display.log")
            found = wait_until(lambda: other.windows(BOARD) or process.poll() is not None, WAIT)
            self.check(process.poll() is None, f"the start on the other display ended, status {process.returncode}: "
                       + other.said(process))
            self.check(found, f"no board appeared on the other display within {WAIT:.0f} s: {other.described()}; "
                       f"the program's output ends: {other.said(process)}")
            self.check(self.session.windows(BOARD) == [self.board], "the first display's board changed")
            other.xdotool("windowactivate", "--sync", str(found[0]))
            other.xdotool("key", "alt+F4")
            self.check(wait_until(lambda: process.poll() is not None, WAIT),
                       f"the other display's board did not end within {WAIT:.0f} s of alt+F4: {other.described()}; "
                       f"the program's output ends: {other.said(process)}")
            self.check(process.returncode == 0, f"the other display's board ended with status {process.returncode}: "
                       + other.said(process))
        finally:
            other.stop()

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

    def starts_and_closes(self, env, held_up=True):
        """A start that shows a working board, closed again; unless it may
        be `held_up`, as long as a start takes here at most."""
        self.app = self.start_again(env)
        self.board = self.one_window(BOARD) if held_up else self.shown_in_time(self.app)
        self.origin = tuple(self.session.geometry(self.board)[axis] for axis in ("x", "y"))
        self.expected = ["lime"] * 50
        self.board_settles()
        self.has_focus(self.board, BOARD)
        self.session.xdotool("key", "alt+F4")
        self.exits_with_zero()

    def one_board_without_a_bus(self):
        self.app = self.start_again(self.without_bus())
        self.board, _ = self.board_of(self.app, plain=True)
        self.origin = tuple(self.session.geometry(self.board)[axis] for axis in ("x", "y"))
        self.expected = ["lime"] * 50
        self.board_settles()
        self.second_start_raises(self.board, BOARD, env=self.without_bus())
        boards = self.session.windows(BOARD)
        self.check(boards == [self.board], f"the boards shown are {boards}, not just the first one")
        self.session.xdotool("windowactivate", "--sync", str(self.board))
        self.session.xdotool("key", "alt+F4")
        self.exits_with_zero()
        # Anything the program left behind is there by the time it has ended.
        left = self.left_running()
        self.check(not left, "still running after the board ended: " + ", ".join(left))

    def killed_board_leaves_the_display_free(self):
        killed = self.start_again()
        self.board_of(killed, plain=True)
        killed.kill()
        killed.wait(timeout=WAIT)
        self.gone(BOARD)
        self.starts_and_closes(None, held_up=False)

    def unreachable_bus_starts_normally(self):
        self.starts_and_closes(self.on_bus("unix:path=" + os.path.join(self.session.home, "no-bus-here")))

    def silent_socket_starts_normally(self):
        silent = SilentSocket(self.session.home)
        try:
            self.starts_and_closes(self.on_bus(silent.address), held_up=False)
        finally:
            silent.close()

    def stopped_bus_starts_normally(self):
        bus = BusDaemon(self.session.home)
        try:
            bus.stop()
            self.starts_and_closes(self.on_bus(bus.address), held_up=False)
        finally:
            bus.close()

    def bus_stopped_under_a_running_board(self):
        bus = BusDaemon(self.session.home)
        try:
            first = self.start_again(self.on_bus(bus.address))
            board, _ = self.board_of(first, plain=True)
            bus.stop()
            second = self.start_again(self.on_bus(bus.address))
            within = self.start_within()
            self.check(wait_until(lambda: second.poll() is not None or len(self.session.windows(BOARD)) == 2, within),
                       f"the second start neither showed a board nor ended within {within:.1f} s, the slowest start "
                       f"no bus held up taking {self.slowest_plain:.1f} s: {self.session.described()}")
            for process in (second, first):
                if process.poll() is None:
                    shown = self.session.windows(BOARD)
                    window = board if process is first else next(w for w in shown if w != board)
                    self.session.xdotool("windowactivate", "--sync", str(window))
                    self.session.xdotool("key", "alt+F4")
                    self.check(wait_until(lambda: process.poll() is not None, WAIT),
                               f"a board did not end on alt+F4 within {WAIT:.0f} s: {self.session.said(process)}")
                self.check(process.returncode == 0,
                           f"a start ended with status {process.returncode}: {self.session.said(process)}")
        finally:
            bus.close()

    def plan(self):
        return [
            ("the board comes up", lambda: self.start_program(1)),
            ("72.210 set in use", self.channel_in_use),
            ("a second start ends with 0, the board in front, one board, 72.210 still red",
             self.board_raised_and_unchanged),
            ("with the board on another workspace, a second start brings it to the one shown",
             self.board_on_another_workspace),
            ("with the board minimised, a second start restores it", self.board_minimised),
            ("with Status open, a second start brings Status to the front", self.dialog_raised),
            ("with Status open on another workspace, a second start brings it and the board to the one shown",
             self.dialog_on_another_workspace),
            ("a start on another display of the same user shows a board of its own there",
             self.board_of_its_own_on_another_display),
            ("with Sobre o Vazevuz shown, a second start brings it to the front", self.about_raised),
            ("Enter in Sobre o Vazevuz ends the first start with status 0", self.enter_ends_the_program),
            ("without a session bus, a second start ends with 0, the board in front, one board; nothing is left "
             "running once the board ends", self.one_board_without_a_bus),
            ("a board killed outright holds up no later start", self.killed_board_leaves_the_display_free),
            ("with no bus behind the address, the program starts as usual", self.unreachable_bus_starts_normally),
            ("with a socket that takes the connection and stays silent, the board shows, not held up",
             self.silent_socket_starts_normally),
            ("with the bus daemon stopped before the start, the board shows, not held up",
             self.stopped_bus_starts_normally),
            ("with the bus daemon stopped under a running board, a second start shows a board or ends, not held up",
             self.bus_stopped_under_a_running_board),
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
