#!/bin/bash
# SPDX-FileCopyrightText: 2026 Equipe Vazevuz
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build into a scratch root, as a packager would, and checks
# what lands there: the files, the validators' verdict, and that the desktop
# entry, the icons, the metainfo and the running program agree with each
# other.
#
# check-install.sh BUILD_DIR WORK_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"

build=$1
work=$2
version=$3
root=$work/root
usr=$root/usr

rm -rf "$work"
mkdir -p "$work"
if ! DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    complain "cmake --install into $root failed:"
    quote <"$work/install.log"
    finish
fi

compare_file_set "the installed tree" < <(cd "$usr" && find . -type f -printf '%P\n')

desktop=$usr/share/applications/vazevuz.desktop
metainfo=$(echo "$usr"/share/metainfo/*.metainfo.xml)

# --- validators -------------------------------------------------------------

# It exits 0 on warnings, so anything it says counts.
if [[ -f $desktop ]]; then
    if ! out=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $out ]]; then
        complain "desktop-file-validate objects to the desktop entry:"
        quote <<<"$out"
    fi
fi

# AppStream 1.0 names the developer in <developer id="..."><name>, which
# replaces <developer_name> and which software centres from 1.0 on read.
# AppStream 0.16, Debian 12's, predates the tag and says "unknown-tag
# developer" of it, an info, as it does of any tag it does not know. Before
# 1.0, that one line is let through, and any other still fails.
appstream_version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
developer_unknown=false
if [[ $(printf '%s\n' 1.0 "$appstream_version" | sort -V | head -n 1) != 1.0 ]]; then
    developer_unknown=true
fi

# appstreamcli's verdict: its output, and success when it found nothing but
# what this AppStream cannot know.
appstream_validates()
{
    out=$(appstreamcli "$@" 2>&1) && return 0
    $developer_unknown || return 1
    local issues known
    issues=$(grep -cE '^ *[EWIP]: ' <<<"$out") || true
    known=$(grep -cE '^ *I: [^ ]+:[0-9]+: unknown-tag developer$' <<<"$out") || true
    ((known > 0 && known == issues)) && grep -qx "✘ Validation failed: infos: $known" <<<"$out"
}

# --strict turns warnings and infos into failure; validate-tree also checks
# that the launchable names a desktop file that is really installed.
if [[ -f $metainfo ]]; then
    if ! appstream_validates validate --no-net --strict "$metainfo"; then
        complain "appstreamcli validate objects to the metainfo:"
        quote <<<"$out"
    fi
fi
if ! appstream_validates validate-tree --no-net --strict "$root"; then
    complain "appstreamcli validate-tree objects to the installed tree:"
    quote <<<"$out"
fi

# --- icons ------------------------------------------------------------------

# A theme picks an icon by the folder it sits in, so a PNG in the wrong size
# folder is drawn blurred or not at all.
for png in "$usr"/share/icons/hicolor/*/apps/*.png; do
    [[ -f $png ]] || continue
    folder=$(basename "$(dirname "$(dirname "$png")")")
    read -r -a header <<<"$(od -An -v -tu1 -N24 "$png" | tr '\n' ' ')"
    if [[ ${header[*]:0:8} != "137 80 78 71 13 10 26 10" ]]; then
        complain "${png#"$root"} is not a PNG"
        continue
    fi
    width=$(( (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19] ))
    height=$(( (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23] ))
    [[ ${width}x$height == "$folder" ]] ||
        complain "${png#"$root"} is ${width}x$height but sits in $folder"
done
for svg in "$usr"/share/icons/hicolor/scalable/apps/*.svg; do
    [[ -f $svg ]] || continue
    grep -q '<svg' "$svg" || complain "${svg#"$root"} is not an SVG picture"
done

# --- the desktop entry against what is installed ----------------------------

desktop_key()
{
    sed -n '/^\[Desktop Entry\]/,/^\[/s/^'"$1"'=//p' "$desktop" | head -n 1
}

if [[ -f $desktop ]]; then
    read -r -a exec_words <<<"$(desktop_key Exec)"
    program=${exec_words[0]:-}
    # A bare name is looked up on PATH, where /usr/bin is.
    [[ $program == /* ]] && installed_program=$root$program || installed_program=$usr/bin/$program
    if [[ -z $program ]]; then
        complain "the desktop entry has no Exec"
    elif [[ ! -x $installed_program ]]; then
        complain "Exec=$program names no installed program (looked for ${installed_program#"$root"})"
    fi

    icon=$(desktop_key Icon)
    if [[ -z $icon ]]; then
        complain "the desktop entry has no Icon"
    elif [[ $icon == /* ]]; then
        [[ -f $root$icon ]] || complain "Icon=$icon is not installed"
    else
        found=$(find "$usr/share/icons/hicolor" -path "*/apps/$icon.*" 2>/dev/null | wc -l)
        ((found > 0)) || complain "Icon=$icon matches no icon in the hicolor theme"
        strays=$(find "$usr/share/icons" -type f ! -name "$icon.*" -printf '%P\n' 2>/dev/null)
        [[ -z $strays ]] || complain "icons installed under a name other than Icon=$icon: $(echo $strays)"
    fi

    wm_class=$(desktop_key StartupWMClass)
    [[ $wm_class == "$(basename "$program")" ]] ||
        complain "StartupWMClass=$wm_class, but Qt names the window instance after the program, $(basename "$program")"
fi

# --- the metainfo against the rest ------------------------------------------

metainfo_value()
{
    sed -n "s:.*$1.*:\1:p" "$metainfo" | head -n 1
}

if [[ -f $metainfo ]]; then
    launchable=$(metainfo_value '<launchable type="desktop-id">\([^<]*\)</launchable>')
    [[ $launchable == "$(basename "$desktop")" ]] ||
        complain "the metainfo launches '$launchable', but the desktop entry is $(basename "$desktop")"
    binary=$(metainfo_value '<binary>\([^<]*\)</binary>')
    [[ -x $usr/bin/$binary && -n $binary ]] ||
        complain "the metainfo provides binary '$binary', which is not installed in bin"
    # What an AppStream before 1.0 cannot check for itself.
    developer=$(sed -n '/<developer id="[^"]\{1,\}">/,/<\/developer>/s:.*<name>\([^<]\{1,\}\)</name>.*:\1:p' "$metainfo")
    [[ -n $developer ]] ||
        complain "the metainfo names no developer in <developer id=\"...\"><name>"
    release=$(metainfo_value '<release [^>]*version="\([^"]*\)"')
    [[ $release == "$version" ]] ||
        complain "the metainfo's newest release is '$release', the project is $version"
fi

# --- the running program ----------------------------------------------------

# Task bars match StartupWMClass against the instance half of WM_CLASS, so
# ask the installed program itself, shown on a private X server.
if [[ -f $desktop && -x $usr/bin/vazevuz ]]; then
    mkdir -m 700 "$work/runtime"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    app=
    trap 'kill $app $xvfb 2>/dev/null || true' EXIT
    for _ in {1..100}; do
        [[ -s $work/display ]] && break
        sleep 0.1
    done
    if [[ ! -s $work/display ]]; then
        complain "Xvfb did not start:"
        quote <"$work/xvfb.log"
    else
        export DISPLAY=:$(head -n 1 "$work/display") XDG_RUNTIME_DIR=$work/runtime
        # As a desktop would start it: on X, named by nothing but its binary.
        env -u RESOURCE_NAME -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
            "$usr/bin/vazevuz" >"$work/program.log" 2>&1 &
        app=$!
        window=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
        if [[ -z $window ]]; then
            complain "the installed program showed no window within 15 s:"
            quote <"$work/program.log"
        else
            # WM_CLASS(STRING) = "instance", "class"
            instance=$(xprop -id "$window" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)".*/\1/p')
            [[ $instance == "$(desktop_key StartupWMClass)" ]] ||
                complain "the program's window has WM_CLASS instance '$instance', the desktop entry says StartupWMClass=$(desktop_key StartupWMClass)"
        fi
    fi
fi

finish
