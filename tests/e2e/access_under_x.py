#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program worked through AT-SPI only, as a screen reader does.

usage: access_under_x.py PROGRAM OUTPUT_FOLDER

Runs in a D-Bus session of its own (it starts itself again under
dbus-run-session) with its own accessibility bus, and its own X session.
Every check is a named step; the first one to fail ends the run, and the
screen as it was then is kept in OUTPUT_FOLDER/first-failure.png with the
logs. Exits 77 (skipped) when no X server can be started here, 1 on any
failure.
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xsession  # noqa: E402
from xsession import Session, SteppedRun, check, wait_until  # noqa: E402

OWN_BUS = "VAZEVUZ_E2E_OWN_BUS"

BOARD = "Vazevuz - Equipe Vazevuz"
STATUS = "Status"
ABOUT = "Sobre o Vazevuz"
BOX = "72.490"
OTHER_BOX = "72.510"
NAME_LABEL = "Nome do atual usuário:"
PHOTO = "Aeromodelista com o seu avião"
PILOT = "Ana"

# The machine may be busy: every wait is long, and polls.
WAIT = xsession.WAIT


class Run(SteppedRun):
    LOGS = ("vazevuz.log", "at-spi-bus.log", "openbox.log", "xvfb.log")

    def __init__(self, program, output):
        super().__init__(program, output, Session(session_bus=True))
        self.atspi = None        # pyatspi, imported once the bus is up
        self.glib = None
        self.application = None  # the program as AT-SPI shows it
        self.board = None
        self.heard = []          # (event, role, name) a screen reader was sent

    def stop(self):
        if self.app and self.app.poll() is None:
            self.app.terminate()
        super().stop()

    # --- AT-SPI -------------------------------------------------------------------

    def pump(self):
        """Takes in the events the program sent, which keep the client's view
        of its objects up to date."""
        context = self.glib.MainContext.default()
        while context.iteration(False):
            pass

    def poll(self, probe, what):
        def fresh():
            self.pump()
            try:
                return probe()
            except Exception:  # an object gone or not there yet: ask again
                return None

        found = wait_until(fresh, WAIT, interval=0.2)
        check(found, f"{what} within {WAIT:.0f} s")
        return found

    # A role is told by its number, pyatspi's ROLE_ constants: its name is
    # at-spi2-core's to change, and did ("push button" became "button" in
    # 2.56).
    def window(self, role, name):
        """A top-level object of the program with this role and name."""
        return self.poll(lambda: next((child for child in self.application
                                       if child is not None and child.getRole() == role and child.name == name),
                                      None),
                         f'no {role} "{name}" came up')

    def descendant(self, root, role, name):
        return self.poll(lambda: self.atspi.findDescendant(
            root, lambda o: o is not None and o.getRole() == role and o.name == name),
            f'no {role} "{name}" in "{root.name}"')

    def actions(self, accessible):
        action = accessible.queryAction()
        return [action.getName(i) for i in range(action.nActions)]

    def act(self, accessible, name):
        names = self.actions(accessible)
        check(name in names, f'"{accessible.name}" has no action {name}, only {names}')
        check(accessible.queryAction().doAction(names.index(name)), f'{name} on "{accessible.name}" failed')

    def closes(self, dialog, button):
        """Presses a button that ends the dialog, and waits until the dialog
        says it is hidden. Qt presses a push button as a click shown for a
        tenth of a second: until then the dialog is open and blocks the
        board, whatever the press answered."""
        self.act(self.descendant(dialog, self.atspi.ROLE_PUSH_BUTTON, button), "Press")
        self.poll(lambda: not self.has_state(dialog, self.atspi.STATE_SHOWING),
                  f'"{dialog.name}" did not say it was hidden after {button}')
        check(wait_until(lambda: not self.session.windows(dialog.name), WAIT), f'"{dialog.name}" is still shown')

    def locale(self):
        """The language the program tells the accessibility bus, by which a
        screen reader picks its voice."""
        def send(*call):
            done = subprocess.run(["dbus-send", "--print-reply=literal", *call], env=self.session.env,
                                  capture_output=True, text=True, timeout=30)
            check(done.returncode == 0, f"{call[-1]} failed: {done.stderr.strip()}")
            return done.stdout.strip()

        address = send("--session", "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        return send(f"--bus={address}", f"--dest={self.application.app.bus_name}",
                    "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Application.GetLocale", "uint32:0")

    def has_state(self, accessible, state):
        return accessible.getState().contains(state)

    def listen(self):
        """Keeps, from now on, the events by which a screen reader speaks a
        text box: its text changed or selected, and the focus landing."""
        def heard(event):
            source = event.source
            focused = event.type != "object:state-changed:focused" or event.detail1
            if source is not None and focused:
                self.heard.append((event.type, source.getRole(), source.name))

        for kind in ("object:text-selection-changed", "object:text-changed", "object:state-changed:focused"):
            self.atspi.Registry.registerEventListener(heard, kind)

    def opening_heard(self, box, description):
        """Presses a box; the dialog says the channel and its choice, and
        the name box is heard once, as it takes the focus, not as its text is
        selected or changed on the way."""
        self.pump()
        self.heard.clear()
        self.act(self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, box), "Press")
        dialog = self.window(self.atspi.ROLE_DIALOG, STATUS)
        name_box = ("object:state-changed:focused", self.atspi.ROLE_TEXT, NAME_LABEL)
        self.poll(lambda: name_box in self.heard, "the name box never took the focus")
        spoken = [event for event in self.heard[:self.heard.index(name_box) + 1] if event[2] == NAME_LABEL]
        check(spoken == [name_box], f"as the dialog opened, the name box sent {spoken}")
        check(dialog.description == description,
              f"the dialog is described as {dialog.description!r}, not {description!r}")
        return dialog

    # --- the steps -------------------------------------------------------------------

    def accessibility_bus(self):
        self.session.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], log="at-spi-bus.log")

        def ask(*call):
            done = subprocess.run(["dbus-send", "--session", "--print-reply", *call], env=self.session.env,
                                  capture_output=True, text=True, timeout=30)
            return done.stdout if done.returncode == 0 else None

        # Asked for its address before it has taken its name, D-Bus would
        # start a second launcher.
        owned = wait_until(lambda: "true" in (ask("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
                                               or ""), WAIT, interval=0.2)
        check(owned, "the accessibility bus launcher did not take its name: "
              + self.session.log_tail("at-spi-bus.log"))
        check(ask("--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"),
              "the accessibility bus has no address")
        import pyatspi
        from gi.repository import GLib
        self.atspi, self.glib = pyatspi, GLib

    def start_program(self):
        self.session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.app = self.session.spawn([self.program], log="vazevuz.log")
        check(wait_until(lambda: self.session.windows(BOARD), WAIT), f'no window "{BOARD}" appeared')

        def program():
            for application in self.atspi.Registry.getDesktop(0):
                if application is not None and any(child is not None and child.name == BOARD
                                                   for child in application):
                    return application
            return None

        self.application = self.poll(program, "the program did not show up on the accessibility bus")
        self.board = self.window(self.atspi.ROLE_FRAME, BOARD)
        locale = self.locale()
        check(locale == "pt_BR", f"the program says its language is {locale!r}, not Brazilian Portuguese")

    def box_is_a_button(self):
        box = self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, BOX)
        check(box.description == "Livre", f'"{BOX}" is described as {box.description!r}, not "Livre"')
        check(self.actions(box) == ["Press"], f'"{BOX}" offers {self.actions(box)}, not just Press')
        check(self.has_state(box, self.atspi.STATE_FOCUSABLE), f'"{BOX}" does not say the arrow keys reach it')
        for legend in ("Livre", "Em uso"):
            label = self.descendant(self.board, self.atspi.ROLE_LABEL, legend)
            offered = self.actions(label) if "Action" in self.atspi.listInterfaces(label) else []
            check(not offered, f'the legend "{legend}" offers {offered}')

    def press_opens_modal_status(self):
        self.listen()
        dialog = self.opening_heard(BOX, f"Canal {BOX}, Livre")
        check(self.has_state(dialog, self.atspi.STATE_MODAL), "Status is not announced as modal")
        check(wait_until(lambda: self.session.windows(STATUS), WAIT), f'no window "{STATUS}" is shown')
        name_box = self.descendant(dialog, self.atspi.ROLE_TEXT, NAME_LABEL)
        check(name_box.name == NAME_LABEL, f"the name box is named {name_box.name!r}")

    def reopening_heard_once(self):
        dialog = self.opening_heard(OTHER_BOX, f"Canal {OTHER_BOX}, Em Uso")
        text = self.descendant(dialog, self.atspi.ROLE_TEXT, NAME_LABEL).queryText()
        check(text.getText(0, -1) == PILOT, f"the name box reads {text.getText(0, -1)!r}, not {PILOT!r}")
        check(text.getSelection(0) == (0, len(PILOT)), f"the name is not selected, as typing over it would need: "
              f"{text.getSelection(0)}")
        self.closes(dialog, "Cancel")

    def in_use_lands_on_the_box(self):
        dialog = self.window(self.atspi.ROLE_DIALOG, STATUS)
        self.act(self.descendant(dialog, self.atspi.ROLE_RADIO_BUTTON, "Em Uso"), "Toggle")
        name_box = self.descendant(dialog, self.atspi.ROLE_TEXT, NAME_LABEL)
        self.poll(lambda: self.has_state(name_box, self.atspi.STATE_FOCUSED), "the name box did not take the focus")
        status = self.session.windows(STATUS)[0]
        check(wait_until(lambda: self.session.focused_window() == status, WAIT), "Status has no keyboard focus")
        self.session.xdotool("type", "--delay", "50", PILOT)
        self.poll(lambda: name_box.queryText().getText(0, -1) == PILOT, f'the name box never read "{PILOT}"')
        text = name_box.queryText()
        for offset in range(len(PILOT) + 1):
            _, start, end = text.getAttributeRun(offset, False)
            check((start, end) == (0, len(PILOT)), f"the name box's run at {offset} is {start}..{end}")
        self.closes(dialog, "OK")
        box = self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, BOX)
        self.poll(lambda: box.description == f"Em uso: {PILOT}", f'"{BOX}" never came to be described as "Em uso: {PILOT}"')

    def sair_shows_about(self):
        self.act(self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, "Sair"), "Press")
        about = self.window(self.atspi.ROLE_DIALOG, ABOUT)
        self.descendant(about, self.atspi.ROLE_IMAGE, PHOTO)

    def ok_ends_the_program(self):
        about = self.window(self.atspi.ROLE_DIALOG, ABOUT)
        self.act(self.descendant(about, self.atspi.ROLE_PUSH_BUTTON, "OK"), "Press")
        deadline = time.monotonic() + WAIT
        while self.app.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        check(self.app.poll() is not None, f"the program was still running {WAIT:.0f} s later")
        check(self.app.returncode == 0, f"the program ended with status {self.app.returncode}")

    def plan(self):
        return [
            ("the accessibility bus comes up", self.accessibility_bus),
            ("the board shows up as a frame named by its caption, in Brazilian Portuguese", self.start_program),
            (f"box {BOX} is a button with a press action, reached by the arrows", self.box_is_a_button),
            ("its press opens Status, a modal dialog described by the channel and its choice, with the name box "
             "named by its label and heard once",
             self.press_opens_modal_status),
            (f"Em Uso, a name and OK, all through AT-SPI, land on box {BOX}", self.in_use_lands_on_the_box),
            (f"box {OTHER_BOX} opens the dialog in use, heard once, with the name selected",
             self.reopening_heard_once),
            ("Sair shows the About dialog with its named photograph", self.sair_shows_about),
            ("OK in the About dialog ends the program with status 0", self.ok_ends_the_program),
        ]


def own_bus():
    """The accessibility bus is found through the session bus: a private one
    keeps the run apart from any desktop session around it."""
    if os.environ.get(OWN_BUS) == "1":
        return None
    launcher = shutil.which("dbus-run-session")
    if not launcher:
        print("not ok - dbus-run-session is not installed", flush=True)
        return 1
    os.environ[OWN_BUS] = "1"
    # The script that was started, which may be another that uses this one.
    os.execv(launcher, [launcher, "--", sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]])


def main():
    return xsession.main(__doc__, lambda program, output, _: Run(program, output), before=own_bus)


if __name__ == "__main__":
    sys.exit(main())
