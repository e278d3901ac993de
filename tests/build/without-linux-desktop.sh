#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Checks that a program built without the Linux desktop integration, as on
# Windows or macOS, needs neither xcb nor Qt D-Bus.
#
# without-linux-desktop.sh PROGRAM
set -euo pipefail

needed=$(readelf --dynamic "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[[ -n $needed ]] || { echo "without-linux-desktop: no libraries listed for $1" >&2; exit 1; }
if grep -E '^lib(xcb|Qt6DBus)' <<<"$needed"; then
    echo "without-linux-desktop: the program still needs the libraries above" >&2
    exit 1
fi
echo "without-linux-desktop: the program needs no xcb and no Qt D-Bus"
