#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Runs a program under openbox on the X display in $DISPLAY (started by xvfb-run):
# waits until the window manager has announced itself, then runs the program and
# stops this openbox again.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "with_openbox: openbox did not start" >&2
    exit 1
  fi
  sleep 0.1
done
"$@"
