#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Builds as a distribution would. Configured with no build type and tests off, the build
# must be an optimised one that looks for neither GoogleTest nor Qt Test. Where
# dpkg-buildpackage is installed, the Debian package is built from a clean copy of the tree
# and lintian must accept it without a single tag, pedantic and informational ones too;
# elsewhere the program and fln are built as a packager's plain build would.
# usage: check_packager_build.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Half the cores, at most eight: the rest of the suite runs beside this build.
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 8 ] || jobs=8
fail() { echo "packager build: $*"; exit 1; }

build=$work/plain
cmake -S "$source" -B "$build" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" \
  || fail "the default build type is not Release"
if grep -q '^Qt6Test_DIR:PATH=/' "$build/CMakeCache.txt"; then
  fail "Qt Test was looked for"
fi
if [ -e "$build/tests" ] || [ -e "$build/bench" ]; then
  fail "tests or benchmarks were configured"
fi

if ! command -v dpkg-buildpackage >/dev/null || ! command -v lintian >/dev/null; then
  cmake --build "$build" --parallel "$jobs" >/dev/null
  for program in app/redadar tools/fln/fln; do
    [ -x "$build/$program" ] || fail "$program was not built"
  done
  "$build/tools/fln/fln" --version >/dev/null
  echo "packager build ok (no dpkg-buildpackage or lintian here: no package built)"
  exit 0
fi

# A clean checkout: the files git knows (or, outside git, all but build trees).
tree=$work/redadar
mkdir "$tree"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$source" ls-files -z --cached --others --exclude-standard \
    | (cd "$source" && tar --null -T - -cf -) | tar -C "$tree" -xf -
else
  tar -C "$source" --exclude='./build*' -cf - . | tar -C "$tree" -xf -
fi
(
  cd "$tree"
  DEB_BUILD_OPTIONS="nocheck parallel=$jobs" dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1
) || { tail -n 40 "$work/build.log"; fail "dpkg-buildpackage failed"; }

deb=$(ls "$work"/redadar_*.deb)
[ -d "$tree"/obj-*/tests ] && fail "the package build configured the tests"
tags=$(lintian --pedantic --display-info --display-experimental "$work"/redadar_*.changes 2>/dev/null) \
  || fail "lintian failed to run"
[ -z "$tags" ] || { echo "$tags"; fail "lintian tags the package"; }

# What lintian leaves to the packager: the run-time needs, the files, and programs that run.
depends=$(dpkg-deb -f "$deb" Depends)
grep -qE '(^|, )fonts-ipafont-gothic(,|$)' <<<"$depends" || fail "Depends lacks fonts-ipafont-gothic: $depends"
grep -qE '(^|, )libqt6widgets6' <<<"$depends" || fail "Depends lacks the libraries: $depends"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/redadar ./usr/bin/fln ./usr/share/doc/redadar/copyright \
  ./usr/share/applications/org.redadar.Doravi.desktop ./usr/share/man/man1/fln.1.gz; do
  grep -qx "$path" <<<"$files" || fail "the package lacks $path"
done
grep -q '^./usr/share/doc/redadar/LICENSE' <<<"$files" && fail "the package carries a LICENSE beside its copyright"
dpkg-deb -x "$deb" "$work/unpacked"
"$work/unpacked/usr/bin/fln" --version >/dev/null || fail "the packaged fln does not run"
echo "packager build ok: $(basename "$deb"), lintian has nothing to say"
