#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# The real program and the session bus, on an X display: with no bus it starts none of
# its own and writes nothing under its home; with the user's bus only in the runtime
# folder it still joins that bus (assistive tools reach the program through it).
# Run inside xvfb-run. usage: check_sessionbus.sh REDADAR
set -euo pipefail
redadar=$1
work=$(mktemp -d)
pid=
bus_pid=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
mkdir -m 700 "$work/home" "$work/run"
export HOME=$work/home XDG_RUNTIME_DIR=$work/run

start() {  # starts the program and waits (bounded) for its main window
  "$redadar" >"$work/redadar.log" 2>&1 &
  pid=$!
  local tries=0
  until xdotool search --name '^Redadar Doravi$' >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "sessionbus: the window did not come"; cat "$work/redadar.log"; exit 1
    fi
    sleep 0.1
  done
  sleep 1  # the toolkit looks for the bus once its window is up
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=
}

fail=0
start
stop
# A daemon started for the program carries the program's home in its environment.
for environ in /proc/[0-9]*/environ; do
  if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qx "HOME=$HOME"; then
    command=$({ tr '\0' ' ' <"${environ%/environ}/cmdline"; } 2>/dev/null || true)
    case $command in *dbus*) echo "sessionbus: a bus was started: $command"; fail=1 ;; esac
  fi
done
left=$(find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1 | sed "s|$work/||")
[ -z "$left" ] || { echo "sessionbus: files were written:"; echo "$left"; fail=1; }

# The user's bus, found only where a session puts it.
dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/bus" --nofork --nopidfile \
  >/dev/null 2>&1 &
bus_pid=$!
tries=0
until [ -S "$XDG_RUNTIME_DIR/bus" ]; do
  tries=$((tries + 1))
  [ "$tries" -gt 100 ] && { echo "sessionbus: the test's bus did not start"; exit 1; }
  sleep 0.1
done
start
address=unix:path=$XDG_RUNTIME_DIR/bus
joined=0
for name in $(dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus \
  /org/freedesktop/DBus org.freedesktop.DBus.ListNames | grep -o '":[0-9.]*"' | tr -d '"'); do
  owner=$(dbus-send --bus="$address" --print-reply --dest=org.freedesktop.DBus \
    /org/freedesktop/DBus org.freedesktop.DBus.GetConnectionUnixProcessID "string:$name" \
    2>/dev/null | awk '/uint32/ {print $2}' || true)
  if [ "$owner" = "$pid" ]; then joined=1; fi
done
stop
[ $joined -eq 1 ] || { echo "sessionbus: the program did not join the running bus"; fail=1; }

[ $fail -eq 0 ] && echo "sessionbus ok"
exit $fail
