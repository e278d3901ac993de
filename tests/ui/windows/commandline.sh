#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# The program's options as a shell sees them, with no display at all: what
# goes to stdout and stderr, and the exit status.
#
# commandline.sh PROGRAM VERSION
set -uo pipefail

program=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Runs the program with ARGS and no display, then compares the status and
# the first line of each stream (empty: nothing at all on it).
# expect STATUS STDOUT_FIRST_LINE STDERR_FIRST_LINE ARGS...
expect()
{
    local status=$1 out=$2 err=$3
    shift 3
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=tty \
        "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    local got_out got_err
    got_out=$(head -n 1 "$work/out")
    got_err=$(head -n 1 "$work/err")
    if [[ $got != "$status" || $got_out != "$out" || $got_err != "$err" ]]; then
        echo "FAIL: vazevuz $*: status $got, stdout '$got_out', stderr '$got_err';" \
            "expected $status, '$out', '$err'" >&2
        failed=1
    fi
}

usage="Uso: vazevuz [opções]"
for help in --help -h; do
    expect 0 "$usage" "" $help
done
for option in --version -v; do
    expect 0 "vazevuz $version" "" $option
done
expect 2 "" "vazevuz: argumento inesperado: quadro.txt" quadro.txt
# A refusal is one line, then the usage.
expect 2 "" "vazevuz: opção desconhecida: --bogus" --bogus
[[ $(sed -n 2p "$work/err") == "$usage" ]] || { echo "FAIL: no usage after the refusal" >&2; failed=1; }
diff <(tail -n +2 "$work/err") <("$program" --help) >/dev/null ||
    { echo "FAIL: the usage after a refusal differs from --help's" >&2; failed=1; }

# Qt's options pass, a value that looks like an option included: the
# program goes on to look for the platform they name, which is not there.
# Whether the program or Qt itself then says so depends on the build.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$program" -platform nenhuma -style fusion -reverse -title --help >"$work/out" 2>"$work/err" </dev/null
status=$?
if [[ $status == 0 || $status == 2 ]] || ! grep -q nenhuma "$work/err"; then
    echo "FAIL: with Qt's options the program ended with status $status, saying:" >&2
    sed 's/^/    | /' "$work/err" >&2
    failed=1
fi

((failed == 0)) && echo "the options answer as they should"
exit "$failed"
