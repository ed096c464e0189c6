#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Installs the build into a scratch prefix and checks the tree a desktop expects.
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

fail=0
need() { [ -e "$root/usr/$1" ] || { echo "missing: $1"; fail=1; }; }
need bin/redadar
need bin/fln
need share/applications/org.redadar.Doravi.desktop
need share/mime/packages/org.redadar.Doravi.xml
need share/icons/hicolor/32x32/apps/org.redadar.Doravi.png
need share/icons/hicolor/48x48/apps/org.redadar.Doravi.png
[ $fail -eq 0 ] || exit 1

desktop-file-validate "$root/usr/share/applications/org.redadar.Doravi.desktop"

# The icons are real PNG files of their stated sizes.
for size in 32 48; do
  head -c 24 "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.redadar.Doravi.png" \
    | od -An -tx1 | tr -d ' \n' | grep -q "^89504e470d0a1a0a0000000d49484452000000$(printf '%02x' $size)000000$(printf '%02x' $size)" \
    || { echo "icon ${size}: not a ${size}x${size} PNG"; exit 1; }
done

# The file type compiles into a MIME database and claims *.fln, in any letter case.
update-mime-database "$root/usr/share/mime"
grep -q 'application/x-redadar-fln:\*\.fln' "$root/usr/share/mime/globs" \
  || { echo "no *.fln glob in the MIME database"; exit 1; }
grep -q '^Icon=org.redadar.Doravi$' "$root/usr/share/applications/org.redadar.Doravi.desktop"
! grep -qE '^(MimeType|Exec=.*%[fFuU])' "$root/usr/share/applications/org.redadar.Doravi.desktop"
# The program tells the desktop the same name, so that the launcher's icon is found.
grep -q 'org.redadar.Doravi' "$(dirname "$0")/../../app/main.cpp"
echo "install tree ok"
