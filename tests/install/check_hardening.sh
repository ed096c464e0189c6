#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Installs the build into a scratch prefix and reads the installed programs as a
# distribution's checks do: no library search path of their own, and, in a hardened build,
# a stack protector, fortified libc calls, a position-independent executable and
# relocations made read-only before main().
# usage: check_hardening.sh BUILD_DIR HARDENED(0|1)
set -euo pipefail
build=$1
hardened=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null

fail=0
problem() { echo "hardening: $*"; fail=1; }
for name in redadar fln; do
  program=$root/usr/bin/$name
  [ -x "$program" ] || { problem "$name is not installed"; continue; }
  dynamic=$(readelf -dW "$program")
  if grep -qE '\((RUNPATH|RPATH)\)' <<<"$dynamic"; then
    problem "$name carries a search path: $(grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic")"
  fi
  [ "$hardened" = 1 ] || continue
  grep -qE '\(FLAGS_1\).*\bPIE\b' <<<"$dynamic" || problem "$name is not a position-independent executable"
  grep -qE '\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<<"$dynamic" || problem "$name binds lazily"
  readelf -lW "$program" | grep -q 'GNU_RELRO' || problem "$name has no read-only relocations"
  symbols=$(readelf --dyn-syms -W "$program")
  grep -q ' __stack_chk_fail' <<<"$symbols" || problem "$name has no stack protector"
  grep -qE ' __[a-z0-9_]+_chk(@|$| )' <<<"$symbols" || problem "$name calls no fortified libc function"
done
[ $fail -eq 0 ] || exit 1
echo "installed binaries ok"
