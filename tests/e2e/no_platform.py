#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program in a Wayland session whose Qt lacks the wayland plugin.

usage: no_platform.py PROGRAM QT_PLATFORM_PLUGINS_FOLDER

A private mount namespace lays a copy of Qt's platform plugins folder without
the wayland plugins over the real one, as if qt6-wayland were not installed;
with WAYLAND_DISPLAY set and no DISPLAY the program must say so in one line
and end with status 1, where Qt alone aborts with a long message. Exits 77
(skipped) when no mount namespace can be had here, 1 on any failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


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


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    program, plugins = os.path.abspath(sys.argv[1]), sys.argv[2]
    if not os.path.isdir(plugins):
        print(f"not ok - no Qt platform plugins folder at {plugins}")
        return 1
    unshare = namespace_command()
    if unshare is None:
        print("skipped: no private mount namespace can be made here")
        return SKIP

    home = tempfile.mkdtemp(prefix="vazevuz-e2e-")
    try:
        hidden = os.path.join(home, "platforms")
        os.mkdir(hidden)
        for name in os.listdir(plugins):
            if not name.startswith("libqwayland"):
                shutil.copy(os.path.join(plugins, name), hidden)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LC_ALL": "C.UTF-8",
               "XDG_RUNTIME_DIR": runtime, "WAYLAND_DISPLAY": "wayland-vazevuz-e2e"}
        script = 'mount --bind "$1" "$2" && exec "$3"'
        done = subprocess.run(unshare + ["sh", "-c", script, "sh", hidden, plugins, program], env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
    finally:
        shutil.rmtree(home, ignore_errors=True)

    lines = done.stderr.splitlines()
    print(f"status {done.returncode}, standard error: {done.stderr.strip()!r}")
    failures = []
    if done.returncode != 1:
        failures.append(f"the program ended with status {done.returncode}, not 1")
    if len(lines) != 1 or not lines[0].startswith("vazevuz: "):
        failures.append(f"standard error holds {len(lines)} lines, not one line from vazevuz")
    elif "wayland" not in lines[0] or "qt6-wayland" not in lines[0]:
        failures.append("the line does not name the missing wayland plugin and its package")
    if done.stdout:
        failures.append(f"standard output is not empty: {done.stdout!r}")
    for failure in failures:
        print("not ok - " + failure)
    if failures:
        return 1
    print("ok - one line, status 1")
    return 0


if __name__ == "__main__":
    sys.exit(main())
