#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Configures the project with BUILD_TESTING=OFF, as a packager would, builds
# it and installs it into a scratch root. Only the program and its
# installation may be configured: no test, no benchmark, and none of the
# tools the tests alone need.
#
# without-tests.sh SOURCE_DIR WORK_DIR
set -euo pipefail

source=$1
work=$2
build=$work/build
rm -rf "$work"
mkdir -p "$work"

failed=0
complain() {
    echo "without-tests: $*" >&2
    failed=1
}

if ! cmake -S "$source" -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1; then
    cat "$work/configure.log" >&2
    complain "configuring without the tests failed"
    exit 1
fi

[[ -d $build/tests || -d $build/bench ]] && complain "the tests or benchmarks were configured all the same"
if grep -q '^VAZEVUZ_PYTHON3:' "$build/CMakeCache.txt"; then
    complain "python3 was looked for, though only the tests need it"
fi
grep -q '^Qt6Test_DIR:' "$build/CMakeCache.txt" && complain "Qt Test was looked for, though only the tests need it"
(cd "$build" && ctest -N) | grep -qx 'Total Tests: 0' || complain "tests are registered all the same"


if ! cmake --build "$build" --parallel "$(nproc)" >"$work/build.log" 2>&1; then
    tail -n 40 "$work/build.log" >&2
    complain "building without the tests failed"
    exit 1
fi
if ! DESTDIR=$work/root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    complain "installing without the tests failed"
fi
[[ -x $work/root/usr/bin/vazevuz ]] || complain "the program was not installed"

((failed == 0)) && echo "without-tests: the program builds and installs alone"
exit "$failed"
