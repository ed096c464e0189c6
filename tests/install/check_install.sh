#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Installs the build into a scratch prefix and checks the tree as a desktop, a software
# centre and a file manager would use it.
# usage: check_install.sh BUILD_DIR INSTALLPROBE SOURCE_DIR
set -euo pipefail
build=$1
probe=$2
source=$3
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.redadar.Doravi
book_type=application/x-redadar-fln
fail=0
problem() { echo "install: $*"; fail=1; }
need() { [ -f "$prefix/$1" ] || problem "missing: $1"; }

need bin/redadar
need bin/fln
need share/applications/$id.desktop
need share/mime/packages/$id.xml
need share/metainfo/$id.metainfo.xml
need share/thumbnailers/$id.thumbnailer
need share/man/man1/redadar.1
need share/man/man1/fln.1
need share/bash-completion/completions/fln
need share/doc/redadar/LICENSE
sizes="16 24 32 48 64 128 256"
for size in $sizes; do need "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
[ $fail -eq 0 ] || exit 1

# The launcher: valid, claims the book type and takes the file a file manager hands it.
desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || problem "desktop-file-validate complains"
grep -qx "MimeType=$book_type;" "$desktop" || problem "the launcher claims no $book_type"
grep -qx 'Exec=redadar %f' "$desktop" || problem "the launcher's Exec takes no %f"
grep -qx "Icon=$id" "$desktop" || problem "the launcher names another icon"
# The program tells the desktop the same name, so that the launcher's icon is found.
grep -q "setDesktopFileName(QStringLiteral(\"$id\"))" "$source/app/main.cpp" \
  || problem "the program gives the desktop another name"

# The icons are real PNG files of their stated sizes, with something drawn on them.
for size in $sizes; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  read -r w h ink < <("$probe" ink "$icon")
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || problem "icon $size is ${w}x${h}"
  [ "$ink" -gt $((size * size / 20)) ] || problem "icon $size is nearly empty"
  cmp -s "$icon" "$source/app/desktop/icons/$size.png" || problem "icon $size is not the drawn one"
done

# The software-centre entry: valid, and about the launcher and the file type above.
metainfo=$prefix/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >/dev/null \
  || { appstreamcli validate --no-net "$metainfo"; problem "appstreamcli validate complains"; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
  || problem "the metainfo launches something else"
grep -q "<mediatype>$book_type</mediatype>" "$metainfo" || problem "the metainfo provides no $book_type"
grep -q '<project_license>MIT</project_license>' "$metainfo" || problem "the metainfo names another licence"
grep -q 'Permission is hereby granted, free of charge' "$prefix/share/doc/redadar/LICENSE" \
  || problem "LICENSE is not the MIT text"

# The manual pages format without a single warning.
for page in redadar fln; do
  warnings=$(groff -ww -z -man -Tutf8 -K utf8 "$prefix/share/man/man1/$page.1" 2>&1)
  [ -z "$warnings" ] || problem "$page.1: $warnings"
  grep -q '^\.SH EXIT STATUS' "$prefix/share/man/man1/$page.1" || problem "$page.1 gives no exit status"
done

# The file type compiles into a MIME database; a book is found by its name in any letter
# case and by its content alone, and HTML pages stay HTML. GIO reads the databases as
# file managers do (shared-mime-info brings no query tool of its own).
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 \
  || { update-mime-database "$prefix/share/mime"; problem "update-mime-database fails"; }
grep -q "$book_type:\*\.fln" "$prefix/share/mime/globs" || problem "no *.fln glob in the MIME database"
files=$root/files
mkdir -p "$files"
cp "$source/samples/sample.fln" "$files/book.fln"
cp "$source/samples/sample.fln" "$files/BOOK.FLN"
cp "$source/samples/sample.fln" "$files/book-without-extension"
cp "$source/tests/fixtures/example.fln" "$files/example-without-extension"
printf '<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>x</body>\n</html>\n' \
  >"$files/page-doctype"
printf '<html><head><title>t</title></head><body>x</body></html>\n' >"$files/page-html"
# Shaped like a book, line for line, but not one.
printf '<html>\r\n<head>\r\n<title="">\r\n</head>\r\n' >"$files/page-booklike"
export XDG_DATA_DIRS=$prefix/share:/usr/share
export XDG_DATA_HOME=$root/nohome
expect_type() {
  local got
  got=$(gio info -a standard::content-type "$files/$1" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$2" ] || problem "$1 is taken for $got, not $2"
}
expect_type book.fln $book_type
expect_type BOOK.FLN $book_type
expect_type book-without-extension $book_type
expect_type example-without-extension $book_type
expect_type page-doctype text/html
expect_type page-html text/html
expect_type page-booklike text/html

# The thumbnailer: its Exec line, expanded as a file manager expands it, makes a picture
# no larger than asked, with the book's index on it, even with no display at hand.
thumbnailer=$prefix/share/thumbnailers/$id.thumbnailer
grep -qx "MimeType=$book_type;" "$thumbnailer" || problem "the thumbnailer claims no $book_type"
try_exec=$(sed -n 's/^TryExec=//p' "$thumbnailer")
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
PATH=$prefix/bin:$PATH command -v "$try_exec" >/dev/null || problem "TryExec $try_exec is not found"
cp "$source/samples/"*.bmp "$files/"
mv "$files/book-without-extension" "$files/a book with spaces"
for size in 128 256; do
  out="$files/thumb $size.png"
  read -r -a words <<<"$exec_line"
  command=()
  for word in "${words[@]}"; do
    case $word in
      %i) command+=("$files/a book with spaces") ;;
      %o) command+=("$out") ;;
      %s) command+=("$size") ;;
      %u) command+=("file://$files/a%20book%20with%20spaces") ;;
      *) command+=("$word") ;;
    esac
  done
  (
    unset DISPLAY WAYLAND_DISPLAY
    PATH=$prefix/bin:$PATH QT_QPA_PLATFORM=xcb "${command[@]}" >/dev/null
  ) || problem "the thumbnailer failed at size $size"
  read -r w h ink < <("$probe" ink "$out")
  [ "$w" -le "$size" ] && [ "$h" -le "$size" ] && [ $((w > h ? w : h)) -eq "$size" ] \
    || problem "thumbnail at $size is ${w}x${h}"
  [ "$ink" -gt 50 ] || problem "thumbnail at $size is blank"
done

[ $fail -eq 0 ] || exit 1
echo "install tree ok"
