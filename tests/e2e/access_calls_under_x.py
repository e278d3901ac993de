#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""Calls that no screen reader makes but any program on the accessibility
bus can: missing, extra and wrong-typed arguments, offsets far out of range,
properties that are not there, presses on windows nobody can reach. Each one
is answered, with an error where it is refused; the program stays up, and
the board and the status dialog are as they were.

usage: access_calls_under_x.py PROGRAM OUTPUT_FOLDER

Runs like access_under_x.py, on a session bus and accessibility bus of its
own. Every row of the table is sent; a row whose answer is not the expected
one is reported with all the others that failed, and a program that ended
is started again for the rows after it. Exits 77 (skipped) when no X server
can be started here, 1 on any failure.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import access_under_x  # noqa: E402
import xsession  # noqa: E402
from access_under_x import BOARD, BOX, NAME_LABEL, STATUS, ABOUT, WAIT, own_bus  # noqa: E402
from xsession import check, wait_until  # noqa: E402


# A call that is never answered within this has hung the program: far more
# than any answer takes, even under a sanitizer on a busy machine.
HANG = 30.0

INT_MAX = 2147483647

PROPERTIES = "org.freedesktop.DBus.Properties"
ACCESSIBLE = "org.a11y.atspi.Accessible"
APPLICATION = "org.a11y.atspi.Application"
COMPONENT = "org.a11y.atspi.Component"
ACTION = "org.a11y.atspi.Action"
TEXT = "org.a11y.atspi.Text"
EDITABLE = "org.a11y.atspi.EditableText"

# What a row expects: an answer, or an error reply; or an answer from the
# bridge of Qt 6.8, which has the method or property, and an error from
# 6.4's, which does not.
ANSWER = "answer"
ERROR = "error"
SINCE_QT_6_8 = "answer since Qt 6.8"

# (case, object, interface, member, signature, arguments, expected). The
# objects: "root" the application, "box" the channel box BOX, "name" the
# status dialog's name box, hidden with its dialog.
CALLS = [
    # Reading every property, as busctl and gdbus introspect do.
    ("GetAll of the application", "root", PROPERTIES, "GetAll", "(s)", (APPLICATION,), ANSWER),
    ("GetAll of the root's Accessible", "root", PROPERTIES, "GetAll", "(s)", (ACCESSIBLE,), ANSWER),
    ("GetAll of a box's Accessible", "box", PROPERTIES, "GetAll", "(s)", (ACCESSIBLE,), ANSWER),
    ("GetAll of a box's Action", "box", PROPERTIES, "GetAll", "(s)", (ACTION,), ANSWER),
    ("GetAll of a box's Component", "box", PROPERTIES, "GetAll", "(s)", (COMPONENT,), ANSWER),
    ("GetAll of the name box's Text", "name", PROPERTIES, "GetAll", "(s)", (TEXT,), ANSWER),
    ("GetAll of an interface nobody has", "box", PROPERTIES, "GetAll", "(s)", ("org.example.None",), ERROR),
    ("GetAll of Text on a box", "box", PROPERTIES, "GetAll", "(s)", (TEXT,), ERROR),
    ("GetAll with no interface", "box", PROPERTIES, "GetAll", None, (), ERROR),
    ("GetAll with a number", "box", PROPERTIES, "GetAll", "(i)", (1,), ERROR),
    # Get and Set.
    ("Get of a box's name", "box", PROPERTIES, "Get", "(ss)", (ACCESSIBLE, "Name"), ANSWER),
    ("Get of a box's help text", "box", PROPERTIES, "Get", "(ss)", (ACCESSIBLE, "HelpText"), SINCE_QT_6_8),
    ("Get with no arguments", "box", PROPERTIES, "Get", None, (), ERROR),
    ("Get with the interface alone", "box", PROPERTIES, "Get", "(s)", (ACCESSIBLE,), ERROR),
    ("Get of an unknown property", "box", PROPERTIES, "Get", "(ss)", (ACCESSIBLE, "Nothing"), ERROR),
    ("Get of a method as a property", "box", PROPERTIES, "Get", "(ss)", (ACCESSIBLE, "ChildAtIndex"), ERROR),
    ("Get of Text's BoundedRanges", "name", PROPERTIES, "Get", "(ss)", (TEXT, "BoundedRanges"), ERROR),
    ("Get of Action's Name", "box", PROPERTIES, "Get", "(ss)", (ACTION, "Name"), ERROR),
    ("Get with numbers", "box", PROPERTIES, "Get", "(ii)", (1, 2), ERROR),
    ("Set with no arguments", "box", PROPERTIES, "Set", None, (), ERROR),
    ("Set of a read-only name", "box", PROPERTIES, "Set", "(ssv)", (ACCESSIBLE, "Name", ("s", "x")), ERROR),
    ("Set of an unknown property", "root", PROPERTIES, "Set", "(ssv)", (APPLICATION, "Nothing", ("i", 1)), ERROR),
    ("Set of the id to a text", "root", PROPERTIES, "Set", "(ssv)", (APPLICATION, "Id", ("s", "x")), ERROR),
    # Accessible.
    ("GetChildAtIndex with no index", "root", ACCESSIBLE, "GetChildAtIndex", None, (), ERROR),
    ("GetChildAtIndex with a text", "root", ACCESSIBLE, "GetChildAtIndex", "(s)", ("0",), ERROR),
    ("GetChildAtIndex with two indexes", "root", ACCESSIBLE, "GetChildAtIndex", "(ii)", (0, 0), ERROR),
    ("GetChildAtIndex below the first", "root", ACCESSIBLE, "GetChildAtIndex", "(i)", (-1,), ERROR),
    ("GetChildAtIndex past the last", "root", ACCESSIBLE, "GetChildAtIndex", "(i)", (INT_MAX,), ERROR),
    ("GetChildAtIndex of the first", "root", ACCESSIBLE, "GetChildAtIndex", "(i)", (0,), ANSWER),
    ("GetRole with an argument", "box", ACCESSIBLE, "GetRole", "(i)", (1,), ERROR),
    ("GetAccessibleId with an argument", "box", ACCESSIBLE, "GetAccessibleId", "(i)", (1,), ERROR),
    ("GetAccessibleId of a box", "box", ACCESSIBLE, "GetAccessibleId", None, (), SINCE_QT_6_8),
    ("a method Accessible does not have", "box", ACCESSIBLE, "Explode", None, (), ERROR),
    ("GetLocale of the application with no type", "root", APPLICATION, "GetLocale", None, (), ERROR),
    # Component.
    ("Contains with no point", "box", COMPONENT, "Contains", None, (), ERROR),
    ("Contains with half a point", "box", COMPONENT, "Contains", "(i)", (0,), ERROR),
    ("Contains in an unknown frame", "box", COMPONENT, "Contains", "(iiu)", (0, 0, 99), ERROR),
    ("GetAccessibleAtPoint with no point", "box", COMPONENT, "GetAccessibleAtPoint", "(i)", (0,), ERROR),
    ("GetExtents with no frame", "box", COMPONENT, "GetExtents", None, (), ERROR),
    ("GetExtents with a text", "box", COMPONENT, "GetExtents", "(s)", ("screen",), ERROR),
    ("GetPosition with no frame", "box", COMPONENT, "GetPosition", None, (), ERROR),
    ("GetExtents on the screen", "box", COMPONENT, "GetExtents", "(u)", (0,), ANSWER),
    ("Component on the application", "root", COMPONENT, "GetExtents", "(u)", (0,), ERROR),
    # Action.
    ("DoAction with no index", "box", ACTION, "DoAction", None, (), ERROR),
    ("DoAction with the action's name", "box", ACTION, "DoAction", "(s)", ("Press",), ERROR),
    ("DoAction below the first", "box", ACTION, "DoAction", "(i)", (-1,), ERROR),
    ("DoAction past the last", "box", ACTION, "DoAction", "(i)", (INT_MAX,), ERROR),
    ("GetName with no index", "box", ACTION, "GetName", None, (), ERROR),
    ("GetName past the last", "box", ACTION, "GetName", "(i)", (1,), ERROR),
    ("GetDescription with no index", "box", ACTION, "GetDescription", None, (), ERROR),
    ("GetKeyBinding with no index", "box", ACTION, "GetKeyBinding", None, (), ERROR),
    ("GetName of the press", "box", ACTION, "GetName", "(i)", (0,), ANSWER),
    # Text, on the hidden dialog's name box.
    ("GetText with one offset", "name", TEXT, "GetText", "(i)", (0,), ERROR),
    ("GetText with texts", "name", TEXT, "GetText", "(ss)", ("0", "1"), ERROR),
    ("GetText from before the start", "name", TEXT, "GetText", "(ii)", (-5, 2), ERROR),
    ("GetText past the end", "name", TEXT, "GetText", "(ii)", (0, INT_MAX), ERROR),
    ("GetText of it all", "name", TEXT, "GetText", "(ii)", (0, -1), ANSWER),
    ("GetCharacterAtOffset with no offset", "name", TEXT, "GetCharacterAtOffset", None, (), ERROR),
    ("GetCharacterAtOffset far out", "name", TEXT, "GetCharacterAtOffset", "(i)", (INT_MAX,), ERROR),
    ("GetCharacterExtents with no frame", "name", TEXT, "GetCharacterExtents", "(i)", (0,), ERROR),
    ("GetRangeExtents with no end", "name", TEXT, "GetRangeExtents", "(i)", (0,), ERROR),
    ("GetRangeExtents to the last offset there is", "name", TEXT, "GetRangeExtents", "(iiu)", (0, INT_MAX, 0),
     ERROR),
    ("GetRangeExtents of a negative range", "name", TEXT, "GetRangeExtents", "(iiu)", (-INT_MAX, -1, 0), ERROR),
    ("GetRangeExtents of the text", "name", TEXT, "GetRangeExtents", "(iiu)", (0, 2, 0), ANSWER),
    ("GetTextAtOffset with no boundary", "name", TEXT, "GetTextAtOffset", "(i)", (0,), ERROR),
    ("GetTextAtOffset with an unknown boundary", "name", TEXT, "GetTextAtOffset", "(iu)", (0, 99), ERROR),
    ("GetTextAtOffset far out", "name", TEXT, "GetTextAtOffset", "(iu)", (INT_MAX, 0), ERROR),
    ("GetTextBeforeOffset with no boundary", "name", TEXT, "GetTextBeforeOffset", "(i)", (1,), ERROR),
    ("GetTextAfterOffset with no boundary", "name", TEXT, "GetTextAfterOffset", "(i)", (0,), ERROR),
    ("GetStringAtOffset with no granularity", "name", TEXT, "GetStringAtOffset", "(i)", (0,), ERROR),
    ("GetStringAtOffset with an unknown granularity", "name", TEXT, "GetStringAtOffset", "(iu)", (0, 99), ERROR),
    ("GetStringAtOffset far out", "name", TEXT, "GetStringAtOffset", "(iu)", (INT_MAX, 0), ERROR),
    ("GetStringAtOffset of the first word", "name", TEXT, "GetStringAtOffset", "(iu)", (0, 1), SINCE_QT_6_8),
    ("ScrollSubstringTo with no type", "name", TEXT, "ScrollSubstringTo", "(ii)", (0, 1), ERROR),
    ("ScrollSubstringTo past the end", "name", TEXT, "ScrollSubstringTo", "(iiu)", (0, INT_MAX, 0), ERROR),
    ("GetAttributeRun with no flag", "name", TEXT, "GetAttributeRun", "(i)", (0,), ERROR),
    ("GetAttributes with no offset", "name", TEXT, "GetAttributes", None, (), ERROR),
    ("GetAttributeValue with no name", "name", TEXT, "GetAttributeValue", "(i)", (0,), ERROR),
    ("GetSelection with no index", "name", TEXT, "GetSelection", None, (), ERROR),
    ("GetOffsetAtPoint with no frame", "name", TEXT, "GetOffsetAtPoint", "(ii)", (0, 0), ERROR),
    ("GetBoundedRanges with no clipping", "name", TEXT, "GetBoundedRanges", "(iiiiu)", (0, 0, 9, 9, 0), ERROR),
    ("SetCaretOffset with no offset", "name", TEXT, "SetCaretOffset", None, (), ERROR),
    ("SetSelection with one offset", "name", TEXT, "SetSelection", "(ii)", (0, 0), ERROR),
    ("AddSelection with no end", "name", TEXT, "AddSelection", "(i)", (0,), ERROR),
    ("Text on a box", "box", TEXT, "GetText", "(ii)", (0, -1), ERROR),
    # EditableText, on the same name box.
    ("SetTextContents with no text", "name", EDITABLE, "SetTextContents", None, (), ERROR),
    ("SetTextContents with a number", "name", EDITABLE, "SetTextContents", "(i)", (7,), ERROR),
    ("InsertText with no length", "name", EDITABLE, "InsertText", "(is)", (0, "x"), ERROR),
    ("InsertText longer than it is", "name", EDITABLE, "InsertText", "(isi)", (0, "x", 40), ERROR),
    ("InsertText as long as there can be", "name", EDITABLE, "InsertText", "(isi)", (0, "x", INT_MAX), ERROR),
    ("InsertText of a negative length", "name", EDITABLE, "InsertText", "(isi)", (0, "x", -1), ERROR),
    ("InsertText past the end", "name", EDITABLE, "InsertText", "(isi)", (INT_MAX, "x", 1), ERROR),
    ("CutText with no end", "name", EDITABLE, "CutText", "(i)", (0,), ERROR),
    ("DeleteText with no end", "name", EDITABLE, "DeleteText", "(i)", (0,), ERROR),
    ("DeleteText backwards", "name", EDITABLE, "DeleteText", "(ii)", (3, 1), ERROR),
    ("PasteText with no place", "name", EDITABLE, "PasteText", None, (), ERROR),
    ("EditableText on a box", "box", EDITABLE, "SetTextContents", "(s)", ("x",), ERROR),
]


# Calls a screen reader may well make, on controls that no click can reach
# at that moment: (case, object, interface, member, signature, arguments).
# Each is answered false, having done nothing. "sair" is the exit button,
# "other" another channel box.
HIDDEN = [
    ("the hidden dialog's name box takes no text", "name", EDITABLE, "InsertText", "(isi)", (0, "Intruso", 7)),
    ("nor new contents", "name", EDITABLE, "SetTextContents", "(s)", ("Intruso",)),
    ("nor a cut", "name", EDITABLE, "CutText", "(ii)", (0, 2)),
    ("nor a caret moved", "name", TEXT, "SetCaretOffset", "(i)", (1,)),
]
BLOCKED = [
    ("Sair, under the open dialog, is not pressed", "sair", ACTION, "DoAction", "(i)", (0,)),
    ("another box is not pressed", "other", ACTION, "DoAction", "(i)", (0,)),
    ("nor takes the focus", "other", COMPONENT, "GrabFocus", None, ()),
]


class Program:
    """One start of the program, as the accessibility bus shows it."""

    def __init__(self, process, application, paths):
        self.process = process
        self.bus_name = application.app.bus_name
        self.paths = paths


class Run(access_under_x.Run):
    LOGS = access_under_x.Run.LOGS

    def __init__(self, program, output):
        super().__init__(program, output)
        self.gio = None
        self.bus = None          # our own connection to the accessibility bus
        self.target = None       # the Program the rows go to
        self.gone = []           # bus names of starts that ended

    def connect(self):
        from gi.repository import Gio
        self.gio = Gio
        self.address = subprocess_output(self.session.env, "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                    "org.a11y.Bus.GetAddress")
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(self.address, flags, None, None)

    def launch(self):
        """Starts the program and finds its objects; a start that ended
        before is not taken for this one."""
        self.session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        process = self.session.spawn([self.program], log="vazevuz.log")
        self.app = process

        def program():
            for application in self.atspi.Registry.getDesktop(0):
                if (application is not None and application.app.bus_name not in self.gone
                        and any(child is not None and child.name == BOARD for child in application)):
                    return application
            return None

        application = self.poll(program, "the program did not show up on the accessibility bus")
        self.application = application
        self.board = self.window(self.atspi.ROLE_FRAME, BOARD)
        box = self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, BOX)
        # Shown once and cancelled, as after a change of mind: the dialog is
        # then there to be reached, hidden.
        self.act(box, "Press")
        dialog = self.window(self.atspi.ROLE_DIALOG, STATUS)
        check(wait_until(lambda: self.session.windows(STATUS), WAIT), f'no window "{STATUS}" is shown')
        self.closes(dialog, "Cancel")
        name = self.descendant(dialog, self.atspi.ROLE_TEXT, NAME_LABEL)
        other = self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, "72.510")
        sair = self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, "Sair")
        paths = {"root": "/org/a11y/atspi/accessible/root", "box": box.path, "name": name.path,
                 "other": other.path, "sair": sair.path}
        self.target = Program(process, application, paths)

    def call(self, row):
        """What the program did with one row: ANSWER, ERROR, "hung" or
        "ended", and the error's name."""
        from gi.repository import GLib
        _, what, interface, member, signature, arguments = row[:6]
        parameters = GLib.Variant(signature, self.variants(signature, arguments)) if signature else None
        try:
            answer = self.bus.call_sync(self.target.bus_name, self.target.paths[what], interface, member,
                                        parameters, None, self.gio.DBusCallFlags.NO_AUTO_START, int(HANG * 1000),
                                        None)
            outcome, detail = ANSWER, repr(answer.unpack())
        except GLib.Error as error:
            detail = self.gio.DBusError.get_remote_error(error) or error.message
            if error.matches(self.gio.io_error_quark(), self.gio.IOErrorEnum.TIMED_OUT):
                outcome = "hung"
            else:
                outcome = ERROR
        if self.target.process.poll() is not None or detail == "org.freedesktop.DBus.Error.NoReply":
            # The answer may be the bus's, saying the program has gone.
            self.target.process.wait(timeout=WAIT)
            outcome = "ended"
        return outcome, detail

    @staticmethod
    def variants(signature, arguments):
        """The arguments, with each variant given as (type, value)."""
        from gi.repository import GLib
        types = signature[1:-1]
        return tuple(GLib.Variant(*argument) if kind == "v" else argument
                     for kind, argument in zip(types, arguments))

    # --- the steps ---------------------------------------------------------------

    def start(self):
        self.accessibility_bus()
        self.connect()
        self.launch()

    def qt_version(self):
        """The Qt the program runs on, as its application object tells."""
        from gi.repository import GLib
        answer = self.bus.call_sync(self.target.bus_name, self.target.paths["root"], PROPERTIES, "Get",
                                    GLib.Variant("(ss)", (APPLICATION, "Version")), None,
                                    self.gio.DBusCallFlags.NO_AUTO_START, int(HANG * 1000), None)
        version = answer.unpack()[0]
        return tuple(int(part) for part in version.split(".")[:2])

    def every_call_is_answered(self):
        failures = []
        since_6_8 = ANSWER if self.qt_version() >= (6, 8) else ERROR
        for row in CALLS:
            outcome, detail = self.call(row)
            expected = since_6_8 if row[-1] == SINCE_QT_6_8 else row[-1]
            if outcome != expected:
                failures.append(f"{row[0]}: {outcome} {detail if outcome != ANSWER else ''}".rstrip())
            if outcome == "ended":
                self.gone.append(self.target.bus_name)
                self.launch()
            elif outcome == "hung":
                self.target.process.kill()
                self.target.process.wait()
                self.gone.append(self.target.bus_name)
                self.launch()
        ended = sum(": ended" in failure for failure in failures)
        hung = sum(": hung" in failure for failure in failures)
        check(not failures, f"{len(failures)} of {len(CALLS)} calls were not answered as expected "
              f"({ended} ended the program, {hung} hung it):\n  " + "\n  ".join(failures))

    def introspection_lists_every_value(self):
        """gdbus reads each interface's properties with GetAll, as busctl
        does, and prints them with their values."""
        expected = {"root": ["readonly s ToolkitName = 'Qt';", "readonly i ChildCount = "],
                    "box": [f"readonly s Name = '{BOX}';", "readonly s Description = 'Livre';",
                            "readonly i NActions = 1;"],
                    "name": [f"readonly s Name = '{NAME_LABEL}';", "readonly i CharacterCount = 5;"]}
        for what, lines in expected.items():
            done = subprocess.run(["gdbus", "introspect", "--address", self.address, "--dest", self.target.bus_name,
                                   "--object-path", self.target.paths[what]], env=self.session.env,
                                  capture_output=True, text=True, timeout=HANG)
            check(done.returncode == 0, f"gdbus introspect of the {what} failed: {done.stderr.strip()}")
            missing = [line for line in lines if line not in done.stdout]
            check(not missing, f"gdbus introspect of the {what} lists no {missing}:\n{done.stdout}")
        check(self.target.process.poll() is None, "the program ended")

    def untouched(self, rows):
        """Sends calls that must do nothing; what they answered instead."""
        wrong = []
        for row in rows:
            outcome, detail = self.call(row)
            if (outcome, detail) != (ANSWER, "(False,)"):
                wrong.append(f"{row[0]}: {outcome} {detail}")
            check(outcome != "ended", f"{row[0]}: the program ended")
        return wrong

    def hidden_window_takes_nothing(self):
        wrong = self.untouched(HIDDEN)
        dialog = self.window(self.atspi.ROLE_DIALOG, STATUS)
        self.act(self.descendant(self.board, self.atspi.ROLE_PUSH_BUTTON, BOX), "Press")
        check(wait_until(lambda: self.session.windows(STATUS), WAIT), f'no window "{STATUS}" is shown')
        name = self.descendant(dialog, self.atspi.ROLE_TEXT, NAME_LABEL).queryText()
        text = name.getText(0, -1)
        check(not wrong, "\n  ".join(["hidden controls were not left alone:"] + wrong))
        check(text == "Livre", f"the dialog opened with {text!r} in its name box, not \"Livre\"")

    def blocked_window_takes_nothing(self):
        """The dialog is open from the step before."""
        wrong = self.untouched(BLOCKED)
        check(not wrong, "\n  ".join(["the board took calls under the dialog:"] + wrong))
        check(not self.session.windows(ABOUT), "the About window came up")
        check(self.session.windows(BOARD) and self.session.windows(STATUS),
              "the board or the dialog is no longer shown")
        dialog = self.window(self.atspi.ROLE_DIALOG, STATUS)
        self.closes(dialog, "Cancel")

    def board_unchanged(self):
        check(self.target.process.poll() is None, "the program ended")
        check(not self.session.windows(STATUS) and not self.session.windows(ABOUT),
              "a call opened the status dialog or the About window")
        check(self.session.windows(BOARD), "the board is no longer shown")
        boxes = self.atspi.findAllDescendants(
            self.board, lambda o: o is not None and o.getRole() == self.atspi.ROLE_PUSH_BUTTON
            and o.name.startswith("72."))
        check(len(boxes) == 50, f"{len(boxes)} channel boxes, not 50")
        changed = [box.name for box in boxes if box.description != "Livre"]
        check(not changed, f"boxes no longer free: {changed}")
        dialog = self.window(self.atspi.ROLE_DIALOG, STATUS)
        name = self.descendant(dialog, self.atspi.ROLE_TEXT, NAME_LABEL).queryText()
        text = name.getText(0, -1)
        check(text == "Livre", f"the name box reads {text!r}, not \"Livre\"")

    def plan(self):
        return [
            ("the board shows up on an accessibility bus of its own", self.start),
            ("gdbus introspect lists the properties with their values", self.introspection_lists_every_value),
            (f"all {len(CALLS)} calls are answered, as asked or with an error", self.every_call_is_answered),
            ("edits to the hidden dialog are refused, and it opens as it was", self.hidden_window_takes_nothing),
            ("presses on the board under the open dialog are refused", self.blocked_window_takes_nothing),
            ("the program is up, the board all free and the name box as it was", self.board_unchanged),
        ]


def subprocess_output(env, *call):
    done = subprocess.run(["dbus-send", "--print-reply=literal", *call], env=env, capture_output=True, text=True,
                          timeout=30)
    check(done.returncode == 0, f"{call[-1]} failed: {done.stderr.strip()}")
    return done.stdout.strip()



def main():
    return xsession.main(__doc__, lambda program, output, _: Run(program, output), before=own_bus)


if __name__ == "__main__":
    sys.exit(main())
