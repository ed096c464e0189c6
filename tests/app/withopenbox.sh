#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Runs a command on the current X display with openbox managing its windows.
# openbox's own files go to a folder of this run only.
set -eu

home=$(mktemp -d)
openbox_pid=
cleanup() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
  openbox --sm-disable >"$home/openbox.log" 2>&1 &
openbox_pid=$!

# Wait (bounded) until openbox has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$openbox_pid" 2>/dev/null; then
    echo "withopenbox: openbox did not start" >&2
    cat "$home/openbox.log" >&2
    exit 1
  fi
  sleep 0.1
done

"$@"
