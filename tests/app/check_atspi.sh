#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# The real program asked by a real accessibility client, on a session bus of this run
# only: dbus-run-session's. Run inside xvfb-run.
# usage: check_atspi.sh BUS_LAUNCHER REDADAR BOOK CLIENT
set -euo pipefail
launcher=$1
redadar=$2
book=$3
client=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
export QT_QPA_PLATFORM=xcb

# The Python that has the Debian package's bindings.
python=
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || { echo "atspi: no python3 with the AT-SPI bindings" >&2; exit 1; }

dbus-run-session -- "$python" "$client" "$launcher" "$redadar" "$book"
