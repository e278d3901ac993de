#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package as a user would, with scripts/package (that is
# dpkg-buildpackage), and checks what apt and Debian's tools will see: the
# name and version, the declared dependencies, the files inside, the debug
# symbols beside it, Lintian's verdict, the hardening of the program and
# its manual page. The package's own tests are left out (nocheck): this
# tree's tests are running already. That makes it a packager's build without
# the tests, whose configuration is checked too: only the program and its
# installation, none of the tests, the benchmarks or the tools only they need.
#
# check-deb.sh SOURCE_DIR WORK_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"

tree=$1
work=$2
version=$3

if ! DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" "$tree/scripts/package" --keep "$work" >"$work.log" 2>&1; then
    complain "scripts/package failed:"
    quote <"$work.log"
    finish
fi

arch=$(dpkg --print-architecture)
# apt and users expect Debian's name_version_arch.deb.
deb=$work/vazevuz_${version}_$arch.deb
dbgsym=$work/vazevuz-dbgsym_${version}_$arch.deb
made=$(cd "$work" && echo *.deb)
if [[ ! -f $deb ]]; then
    complain "no $(basename "$deb") was made, only: $made"
    finish
fi
[[ $made == "$(basename "$dbgsym") $(basename "$deb")" ]] ||
    complain "the build made $made, expected $(basename "$deb") and its $(basename "$dbgsym")"

# --- the build without the tests --------------------------------------------

# That it installs the program, the contents below check.
build=$work/vazevuz-$version/obj-$(dpkg-architecture -qDEB_HOST_GNU_TYPE)
cache=$build/CMakeCache.txt
if [[ -f $cache ]]; then
    grep -qx 'BUILD_TESTING:BOOL=OFF' "$cache" ||
        complain "the package was configured with the tests: $(grep '^BUILD_TESTING:' "$cache" || echo 'no BUILD_TESTING')"
    [[ ! -d $build/tests && ! -d $build/bench ]] ||
        complain "the tests or benchmarks were configured all the same"
    ! grep -q '^VAZEVUZ_PYTHON3:' "$cache" ||
        complain "python3 was looked for, though only the tests need it"
    ! grep -q '^Qt6Test_DIR:' "$cache" ||
        complain "Qt Test was looked for, though only the tests need it"
    (cd "$build" && ctest -N) | grep -qx 'Total Tests: 0' ||
        complain "tests are registered all the same"
else
    complain "the package's build left no $cache to check"
fi

# --- control fields ---------------------------------------------------------

field()
{
    dpkg-deb -f "$deb" "$1"
}

[[ $(field Package) == vazevuz ]] || complain "Package is '$(field Package)', expected vazevuz"
[[ $(field Version) == "$version" ]] || complain "Version is '$(field Version)', the project is $version"
[[ $(field Architecture) == "$arch" ]] || complain "Architecture is '$(field Architecture)', expected $arch"
[[ -n $(field Maintainer) ]] || complain "the package has no Maintainer"

# Names only, without version constraints or alternatives' separators.
declared()
{
    field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/^ *//; s/ *$//' | grep -v '^$' || true
}

# Without these apt would install the program where it cannot start; they come
# from dpkg-shlibdeps, so their absence means it did not run.
# Debian 13 renamed the libraries whose interface holds a time_t with "t64"
# for its 64-bit one (libqt6core6t64).
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    declared Depends | grep -qxE "${library}(t64)?" ||
        complain "Depends does not name $library: '$(field Depends)'"
done
for font in fonts-inter fonts-liberation2 fonts-dejavu-core; do
    { declared Depends; declared Recommends; } | grep -qx "$font" ||
        complain "neither Depends nor Recommends names $font"
done
# A Wayland session without Xwayland needs Qt's Wayland plugin.
{ declared Depends; declared Recommends; } | grep -qx qt6-wayland ||
    complain "neither Depends nor Recommends names qt6-wayland"

# --- contents ---------------------------------------------------------------

# debhelper compresses the manual page and adds the package's copyright and
# changelog to what the project installs.
installed_files=("${installed_files[@]/%.1/.1.gz}" share/doc/vazevuz/copyright share/doc/vazevuz/changelog.gz)

listing=$(dpkg-deb -c "$deb")
# Lines are: mode owner/group size date time ./path
compare_file_set "the .deb's /usr" < <(grep -v '^d' <<<"$listing" | awk '{print $6}' | sed -n 's:^\./usr/::p')
outside=$(grep -v '^d' <<<"$listing" | awk '{print $6}' | grep -v '^\./usr/' || true)
[[ -z $outside ]] || complain "the .deb installs outside /usr: $(echo $outside)"

entry()
{
    awk -v path="./usr/$1" '$6 == path {print $1, $2}' <<<"$listing"
}
[[ $(entry bin/vazevuz) == "-rwxr-xr-x root/root" ]] ||
    complain "/usr/bin/vazevuz is '$(entry bin/vazevuz)' in the .deb, expected -rwxr-xr-x root/root"
for file in "${installed_files[@]}"; do
    [[ $file == bin/* ]] && continue
    mode=$(entry "$file")
    [[ -z $mode || $mode == "-rw-r--r-- root/root" ]] ||
        complain "/usr/$file is '$mode' in the .deb, expected -rw-r--r-- root/root"
done

root=$work/root
rm -rf "$root"
dpkg-deb -x "$deb" "$root"
program=$root/usr/bin/vazevuz

# --- debug symbols ------------------------------------------------------------

# The program ships stripped; gdb finds its symbols by its build id.
build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: //p')
if [[ -f $dbgsym ]]; then
    debug_file=./usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
    dpkg-deb -c "$dbgsym" | awk '{print $6}' | grep -qx "$debug_file" ||
        complain "$(basename "$dbgsym") holds no $debug_file for the program's build id"
fi
readelf -S "$program" | grep -q '\.debug_info' && complain "the program in the .deb still carries its debug information"

# --- Debian's checks ------------------------------------------------------------

# Every tag counts, pedantic and informational ones included; overrides
# carry their reasons in the package.
changes=$work/vazevuz_${version}_$arch.changes
# Its tags go to stdout; stderr has only its remark on running as root,
# unless it fails.
if ! out=$(lintian --pedantic --display-info --tag-display-limit 0 "$changes" 2>"$work/lintian.err") ||
    [[ -n $out ]]; then
    complain "lintian --pedantic objects to the package:"
    quote <<<"$out"
    quote <"$work/lintian.err"
fi

# Debian's C library, 12's and 13's alike, starts every program without the
# marks of control flow protection (its crt1.o has none), so no program
# built on it can have them. Branch protection is AArch64's:
# hardening-check from Debian 13's devscripts looks for its marks on every
# architecture, where Debian 12's knows no such check.
hardening=(--nocfprotection)
if [[ $arch != arm64 && $(hardening-check --help 2>&1) == *--nobranchprotection* ]]; then
    hardening+=(--nobranchprotection)
fi
if ! out=$(hardening-check "${hardening[@]}" "$program" 2>&1); then
    complain "hardening-check finds the program unprotected:"
    quote <<<"$out"
fi

manual=$root/usr/share/man/man1/vazevuz.1.gz
if [[ -f $manual ]]; then
    if ! out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manual" 2>&1 >/dev/null) || [[ -n $out ]]; then
        complain "man --warnings objects to the manual page:"
        quote <<<"$out"
    fi
fi

if ((problems > 0)); then
    echo "dpkg-deb -I says:" >&2
    dpkg-deb -I "$deb" | quote
fi
finish
