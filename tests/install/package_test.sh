#!/usr/bin/env bash
# Builds the .deb with CPack, lists it, unpacks it into a throw-away root with dpkg -x and checks
# the tree and the package's dependencies: package_test.sh BUILD
set -euo pipefail
source "$(dirname "$0")/installed_tree.sh"
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
debs=("$work"/out/corvelle_*.deb)
[[ -f "${debs[0]}" && ${#debs[@]} -eq 1 ]] || { fail "expected one corvelle_*.deb"; exit 1; }
deb="${debs[0]}"
echo "== $(basename "$deb")"
dpkg-deb --contents "$deb"

status=0
depends="$(dpkg-deb --field "$deb" Depends)"
echo "Depends: $depends"
# From the shared libraries, and what playback and pictures load at run time.
for package in libqt6widgets6 libgstreamer1.0-0 libcdio19 gstreamer1.0-plugins-base \
    gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly \
    timgm6mb-soundfont qt6-image-formats-plugins; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || { fail "Depends lacks $package"; status=1; }
done
[[ "$(dpkg-deb --field "$deb" Package)" == corvelle ]] || { fail "package name"; status=1; }
# The description: the summary once, as its first line, then the text, no line a list's "; ".
description="$(dpkg-deb --field "$deb" Description)"
echo "Description: $description"
summary="$(head -1 <<<"$description")"
[[ "$(grep -cF "$summary" <<<"$description")" == 1 ]] ||
    { fail "the description repeats its summary"; status=1; }
if grep -q '^ *;' <<<"$description"; then fail "description lines start with ';'"; status=1; fi
# What apt install ./corvelle_*.deb would do here: every dependency names a package it can get.
apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt cannot install the package"; status=1; }

dpkg -x "$deb" "$work/root"
check_installed_tree "$work/root" /usr || status=1
# Nothing outside /usr.
[[ "$(cd "$work/root" && ls)" == usr ]] || { fail "files outside /usr"; status=1; }
# Stripped: no debug sections in the packaged program.
if readelf -S "$work/root/usr/bin/corvelle" | grep -q '\.debug_'; then
    fail "the packaged program is not stripped"; status=1
fi
exit $status
