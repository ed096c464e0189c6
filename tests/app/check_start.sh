#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# The real program on an X display, started as a file manager starts it: with a book, it
# shows the book's index; with a refused file, the refusal; with nothing, what it always
# showed. Run inside xvfb-run.
# usage: check_start.sh REDADAR SCREENGRAB SOURCE_DIR
set -euo pipefail
redadar=$1
grab=$2
source=$3
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb

shot() {  # shot NAME [ARGUMENT]: the settled screen of one start
  local name=$1
  shift
  "$redadar" "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  "$grab" "$work/$name.png" || { cat "$work/$name.log"; exit 1; }
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

shot none
shot again
shot book "$source/samples/sample.fln"
shot refused "$source/tests/fixtures/fln/refused.fln"

differ() { "$grab" diff "$work/$1.png" "$work/$2.png"; }
fail=0
# Two plain starts look alike, up to a caret's blink.
[ "$(differ none again)" -lt 200 ] || { echo "start: two plain starts differ"; fail=1; }
# The index fills the view; the refusal only the status field.
[ "$(differ none book)" -gt 2000 ] || { echo "start: the book's index is not shown"; fail=1; }
refused=$(differ none refused)
[ "$refused" -gt 200 ] && [ "$refused" -lt "$(differ none book)" ] \
  || { echo "start: the refusal is not shown, or more than it"; fail=1; }
echo "pixels changed against a plain start: again $(differ none again), book $(differ none book), refused $refused"
[ $fail -eq 0 ] && echo "start ok"
exit $fail
