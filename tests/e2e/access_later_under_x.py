#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader that starts after the board: on a desktop with
accessibility off, the board starts; then the desktop turns the screen
reader on, as GNOME and KDE do, through the properties of org.a11y.Status;
an AT-SPI client started only then finds the board's boxes. Then the
accessibility bus ends and starts again, and a client started after that
finds them too.

usage: access_later_under_x.py PROGRAM OUTPUT_FOLDER

Runs like access_under_x.py, on a session bus and accessibility bus of its
own, without the setting that has Qt join the accessibility bus whatever the
desktop says. Under Qt 6.4 the program gives itself that setting, since
Qt's bridge reads the desktop's status once; under Qt 6.8, which follows
it, the program leaves it unset, and the box is found all the same. Exits 77 (skipped) when no X server can be started here, 1 on
any failure.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import access_under_x  # noqa: E402
import xsession  # noqa: E402
from access_under_x import BOARD, BOX, NAME_LABEL, WAIT, own_bus  # noqa: E402
from xsession import check, wait_until  # noqa: E402


# A client of its own, as a screen reader just started is: it knows nothing
# of the board but what the registry tells it. It prints the boxes it finds.
CLIENT = """
import sys, time
import pyatspi
deadline = time.monotonic() + float(sys.argv[1])
while time.monotonic() < deadline:
    for application in pyatspi.Registry.getDesktop(0):
        try:
            box = pyatspi.findDescendant(application, lambda o: o is not None and o.name == sys.argv[2]
                                         and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        except Exception:
            continue
        if box is not None:
            print(box.name, box.description)
            sys.exit(0)
    time.sleep(0.2)
sys.exit(1)
"""


# The same client, which then presses the box and waits to be told that the
# focus landed in the status dialog's name box, as a screen reader is
# through events. It prints the focused object's name.
PRESSING_CLIENT = """
import sys, time
import pyatspi
from gi.repository import GLib
deadline = time.monotonic() + float(sys.argv[1])
focused = []
pyatspi.Registry.registerEventListener(lambda event: event.detail1 and focused.append(event.source.name),
                                       "object:state-changed:focused")
box = None
while box is None and time.monotonic() < deadline:
    for application in pyatspi.Registry.getDesktop(0):
        try:
            box = box or pyatspi.findDescendant(application, lambda o: o is not None and o.name == sys.argv[2]
                                                and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        except Exception:
            continue
    time.sleep(0.2)
if box is None:
    sys.exit(1)
box.queryAction().doAction(0)
context = GLib.MainContext.default()
while sys.argv[3] not in focused and time.monotonic() < deadline:
    while context.iteration(False):
        pass
    time.sleep(0.1)
print(", ".join(focused))
sys.exit(0 if sys.argv[3] in focused else 1)
"""


class Run(access_under_x.Run):

    def status(self, name, value):
        """Sets a property of org.a11y.Status, as a desktop's settings do."""
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                               "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", f"string:{name}",
                               f"variant:boolean:{'true' if value else 'false'}"],
                              env=self.session.env, capture_output=True, text=True, timeout=30)
        check(done.returncode == 0, f"org.a11y.Status {name} could not be set: {done.stderr.strip()}")

    def client_finds_box(self):
        """What a client started now finds: the box's name and description,
        or None."""
        done = subprocess.run([sys.executable, "-c", CLIENT, str(WAIT), BOX], env=self.session.env,
                              capture_output=True, text=True, timeout=WAIT + 30)
        return done.stdout.strip() if done.returncode == 0 else None

    # --- the steps -------------------------------------------------------------------

    def accessibility_off(self):
        self.session.env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
        self.accessibility_bus()
        self.status("IsEnabled", False)
        self.status("ScreenReaderEnabled", False)

    def board_starts(self):
        self.app = self.session.spawn([self.program], log="vazevuz.log")
        check(wait_until(lambda: self.session.windows(BOARD), WAIT), f'no window "{BOARD}" appeared')

    def screen_reader_on(self):
        self.status("ScreenReaderEnabled", True)
        self.status("IsEnabled", True)
        found = self.client_finds_box()
        check(found == f"{BOX} Livre", f"a client started now does not find box {BOX}: {found!r}")
        check(self.app.poll() is None, "the program ended")

    def bus_restarts(self):
        """The launcher ends, taking its bus, and the registry on it, along;
        a new one starts, as a session starts it again."""
        launcher = next(process for process in self.session.processes
                        if process.args[0].endswith("at-spi-bus-launcher") and process.poll() is None)
        children = subprocess.run(["pgrep", "-P", str(launcher.pid)], capture_output=True, text=True).stdout.split()
        launcher.terminate()
        launcher.wait(timeout=WAIT)
        for child in children:
            subprocess.run(["kill", child], capture_output=True)
        self.accessibility_bus()
        self.status("ScreenReaderEnabled", True)
        found = self.client_finds_box()
        check(found == f"{BOX} Livre", f"a client started after the bus came back does not find box {BOX}: {found!r}")
        done = subprocess.run([sys.executable, "-c", PRESSING_CLIENT, str(WAIT), BOX, NAME_LABEL],
                              env=self.session.env, capture_output=True, text=True, timeout=WAIT + 30)
        check(done.returncode == 0, f"pressing box {BOX}, the client was not told of the focus in the dialog's name "
              f"box; it heard of {done.stdout.strip()!r}")
        check(self.app.poll() is None, "the program ended")

    def plan(self):
        return [
            ("an accessibility bus, with accessibility off", self.accessibility_off),
            ("the board starts", self.board_starts),
            (f"the screen reader is turned on, and a client started then finds box {BOX}", self.screen_reader_on),
            (f"the accessibility bus restarts, and a client started then finds box {BOX} and hears its press",
             self.bus_restarts),
        ]



def main():
    return xsession.main(__doc__, lambda program, output, _: Run(program, output), before=own_bus)


if __name__ == "__main__":
    sys.exit(main())
