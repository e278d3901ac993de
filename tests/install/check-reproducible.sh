#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package a second time, in another folder with a path of
# another length, and checks that each .deb is byte for byte the one the
# first build made. Both take the same SOURCE_DATE_EPOCH, the changelog's,
# as dpkg-buildpackage gives it; the build folder must leave no trace.
#
# check-reproducible.sh SOURCE_DIR WORK_DIR FIRST_BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/common.sh"

tree=$1
work=$2
first=$3
second=$work/elsewhere/and-deeper

rm -rf "$work"
mkdir -p "$work"
if ! DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" "$tree/scripts/package" "$second" >"$work/package.log" 2>&1; then
    complain "scripts/package failed:"
    quote <"$work/package.log"
    finish
fi

debs=$(cd "$first" && echo *.deb)
[[ $debs == *.deb* && $debs != '*.deb' ]] || { complain "the first build in $first left no .deb"; finish; }
[[ $(cd "$second" && echo *.deb) == "$debs" ]] ||
    complain "the second build made $(cd "$second" && echo *.deb), the first $debs"

for deb in $debs; do
    [[ -f $second/$deb ]] || continue
    cmp -s "$first/$deb" "$second/$deb" && continue
    complain "$deb differs between the two builds"
    # Where: the members of the .deb, then the files that differ inside.
    for side in first second; do
        dpkg-deb -R "${!side}/$deb" "$work/$side-${deb%.deb}"
    done
    diff -r "$work/first-${deb%.deb}" "$work/second-${deb%.deb}" 2>&1 | head -n 20 | quote || true
    diff <(dpkg-deb -c "$first/$deb") <(dpkg-deb -c "$second/$deb") 2>&1 | head -n 20 | quote || true
done
finish
