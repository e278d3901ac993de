#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the .deb as a user would, with cpack, and checks what apt will see:
# the name and version, the declared dependencies, and the files inside.
#
# check-deb.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"

build=$1
work=$2
version=$3

rm -rf "$work"
mkdir -p "$work"
# -B keeps this package and cpack's scratch folder away from any package the
# user builds in the build folder itself.
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    complain "cpack failed:"
    quote <"$work/cpack.log"
    finish
fi

debs=("$work"/*.deb)
arch=$(dpkg --print-architecture)
# apt and users expect Debian's name_version_arch.deb.
expected_name=vazevuz_${version}_$arch.deb
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
    complain "cpack should have made one .deb, made: $(cd "$work" && echo *.deb)"
    finish
fi
deb=${debs[0]}
[[ $(basename "$deb") == "$expected_name" ]] ||
    complain "the package is named $(basename "$deb"), expected $expected_name"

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
for library in libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    declared Depends | grep -qx "$library" ||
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

if ((problems > 0)); then
    echo "dpkg-deb -I says:" >&2
    dpkg-deb -I "$deb" | quote
fi
finish
