#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program where Qt finds no platform to start on.

usage: no_platform.py PROGRAM QT_PLATFORM_PLUGINS_FOLDER

Each case starts the program where Qt alone would abort with a long
message: no display at all, -platform naming a plugin that is not there, a
Wayland compositor that is gone, an X display nobody answers on, and a
Wayland session whose Qt lacks the wayland plugin. For that last one a
private mount namespace lays a copy of Qt's platform plugins folder without
the wayland plugins over the real one, as if qt6-wayland were not
installed. Every case must end with status 1 and one line from the program
on standard error that says why. Exits 1 on any failure, else 77 (skipped)
when no mount namespace can be had here, else 0.
"""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
GONE = "wayland-vazevuz-gone"


def namespace_command():
    """unshare as root, or in a user namespace of its own; None when
    neither is allowed here."""
    for argv in (["unshare", "-m"], ["unshare", "-r", "-m"]):
        try:
            done = subprocess.run(argv + ["true"], capture_output=True, timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            continue
        if done.returncode == 0:
            return argv
    return None


def free_x_display():
    """An X display number no server here has taken, by its lock file,
    its socket or its abstract socket."""
    with open("/proc/net/unix", encoding="utf-8", errors="replace") as table:
        sockets = table.read()
    for number in range(6100, 6200):
        socket = f"/tmp/.X11-unix/X{number}"
        if not (os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(socket) or f"@{socket}\n" in sockets):
            return f":{number}"
    raise RuntimeError("no free X display number")


def cases(plugins, home):
    """(name, command prefix or None, arguments, environment, texts the line
    must hold); a prefix of None needs a mount namespace that cannot be had."""
    dead_x = free_x_display()
    table = [
        ("no display and no Wayland", [], [], {},
         ['"xcb" needs an X display and DISPLAY is not set']),
        ("-platform naming a plugin that is not there", [], ["-platform", "nonesuch"], {},
         ['"nonesuch" platform plugin is not installed']),
        ("WAYLAND_DISPLAY naming a compositor that is gone, QT_QPA_PLATFORM=wayland", [], [],
         {"WAYLAND_DISPLAY": GONE, "QT_QPA_PLATFORM": "wayland"},
         [f'"wayland" finds no Wayland compositor answering on {GONE}']),
        ("a Wayland session whose compositor is gone, Qt's default platforms", [], [],
         {"WAYLAND_DISPLAY": GONE, "XDG_SESSION_TYPE": "wayland"},
         [f'"wayland" finds no Wayland compositor answering on {GONE}; "xcb" needs an X display']),
        ("an X display nobody answers on", [], [], {"DISPLAY": dead_x},
         [f'"xcb" finds no X server answering on the display {dead_x}']),
    ]

    unshare = namespace_command()
    hidden = os.path.join(home, "platforms")
    os.mkdir(hidden)
    for name in os.listdir(plugins):
        if not name.startswith("libqwayland"):
            shutil.copy(os.path.join(plugins, name), hidden)
    prefix = None if unshare is None else unshare + ["sh", "-c", 'mount --bind "$1" "$2" && shift 2 && exec "$@"',
                                                     "sh", hidden, plugins]
    table.append(("a Wayland session without Qt's wayland plugin", prefix, [], {"WAYLAND_DISPLAY": GONE},
                  ['Qt\'s "wayland" platform plugin is not installed (Debian package qt6-wayland)',
                   '"xcb" needs an X display']))
    return table


def check(program, home, case):
    """The failures of one case; None when it cannot run here."""
    name, prefix, arguments, variables, texts = case
    if prefix is None:
        print(f"skipped - {name}: no private mount namespace can be made here")
        return None
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LC_ALL": "C.UTF-8",
           "XDG_RUNTIME_DIR": runtime, **variables}
    done = subprocess.run(prefix + [program] + arguments, env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=60)
    lines = done.stderr.splitlines()
    failures = []
    if done.returncode != 1:
        failures.append(f"the program ended with status {done.returncode}, not 1")
    if len(lines) != 1 or not lines[0].startswith("vazevuz: "):
        failures.append(f"standard error holds {len(lines)} lines, not one line from vazevuz")
    else:
        failures += [f"the line does not say {text!r}" for text in texts if text not in lines[0]]
    if done.stdout:
        failures.append(f"standard output is not empty: {done.stdout!r}")
    for failure in failures:
        print(f"not ok - {name}: {failure}")
    if not failures:
        print(f"ok - {name}")
    print(f"  status {done.returncode}, standard error: {done.stderr.strip()!r}")
    return failures


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    program, plugins = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not os.path.isdir(plugins):
        print(f"not ok - no Qt platform plugins folder at {plugins}")
        return 1

    home = tempfile.mkdtemp(prefix="vazevuz-e2e-")
    try:
        results = [check(program, home, case) for case in cases(plugins, home)]
    finally:
        shutil.rmtree(home, ignore_errors=True)
    if any(results):
        return 1
    return SKIP if None in results else 0


if __name__ == "__main__":
    sys.exit(main())
