#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# usage: withwm.sh openbox|icewm|xfwm4 COMMAND...
# Runs a command on the current X display with the named window manager managing its
# windows, and tells the command which one in REDADAR_WM, and in REDADAR_WM_PID the
# process to stop to hold it up (none for xfwm4, which runs under a bus of its own).
# The window manager's own files go to a folder of this run only.
set -eu

wm=$1
shift
home=$(mktemp -d)
wm_pid=
cleanup() {
  # A test may have left it stopped; a stopped process ends only once continued.
  [ -n "$wm_pid" ] && { kill "$wm_pid"; kill -CONT "$wm_pid"; } 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT

run_wm() {
  case $wm in
    openbox) exec openbox --sm-disable ;;
    icewm) exec icewm ;;
    # xfwm4 reads its settings through xfconf, which a bus of its own starts.
    xfwm4) exec dbus-run-session -- xfwm4 --compositor=off --sm-client-disable ;;
    *) echo "withwm: unknown window manager $wm" >&2; return 2 ;;
  esac
}

HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache XDG_DATA_HOME=$home/data \
  run_wm >"$home/wm.log" 2>&1 &
wm_pid=$!

# Wait (bounded) until it has announced itself on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "withwm: $wm did not start" >&2
    cat "$home/wm.log" >&2
    exit 1
  fi
  sleep 0.1
done

case $wm in
  xfwm4) unset REDADAR_WM_PID ;;
  *) export REDADAR_WM_PID=$wm_pid ;;
esac
REDADAR_WM=$wm "$@"
