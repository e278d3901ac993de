# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared by the install checks: what the package must put under its prefix,
# and how a check reports without stopping the others.

# Paths under the prefix. The .deb is compared against this as well, so a
# static library or header leaking into the package shows up there.
installed_files=(
    bin/vazevuz
    share/applications/vazevuz.desktop
    share/metainfo/org.vazevuz.vazevuz.metainfo.xml
    share/icons/hicolor/32x32/apps/vazevuz.png
    share/icons/hicolor/64x64/apps/vazevuz.png
    share/icons/hicolor/128x128/apps/vazevuz.png
    share/icons/hicolor/scalable/apps/vazevuz.svg
    share/man/man1/vazevuz.1
)
# And those the build says it made besides, such as the Wayland title bars.
read -ra extra_files <<<"${VAZEVUZ_INSTALLED_EXTRA:-}"
installed_files+=("${extra_files[@]}")

problems=0

complain()
{
    echo "FAIL: $*" >&2
    problems=$((problems + 1))
}

# Indents a tool's output under the complaint it explains.
quote()
{
    sed 's/^/    | /' >&2
}

finish()
{
    if ((problems > 0)); then
        echo "$problems check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# Compares the list of files on stdin (paths under the prefix) with
# installed_files; $1 says where the list came from. Feed it by redirection,
# not a pipe, or its complaints are lost in the pipe's subshell.
compare_file_set()
{
    local where=$1 actual expected
    actual=$(sort)
    expected=$(printf '%s\n' "${installed_files[@]}" | sort)
    local missing extra
    missing=$(comm -13 <(echo "$actual") <(echo "$expected"))
    extra=$(comm -23 <(echo "$actual") <(echo "$expected"))
    [[ -z $missing ]] || complain "$where lacks: $(echo $missing)"
    [[ -z $extra ]] || complain "$where has files nobody asked for: $(echo $extra)"
}
