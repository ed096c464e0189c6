#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Builds as a distribution package would: no build type, tests off, GoogleTest out of
# reach. The program and fln must build, the build must be an optimised one, and
# neither tests nor benchmarks may be made.
# usage: check_packager_build.sh SOURCE_DIR
set -euo pipefail
source=$1
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
cmake -S "$source" -B "$build" -G Ninja -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" \
  || { echo "packager build: the default build type is not Release"; exit 1; }
if grep -q '^Qt6Test_DIR:PATH=/' "$build/CMakeCache.txt"; then
  echo "packager build: Qt Test was looked for"; exit 1
fi
cmake --build "$build" --parallel 4 >/dev/null
for program in app/redadar tools/fln/fln; do
  [ -x "$build/$program" ] || { echo "packager build: $program was not built"; exit 1; }
done
if [ -e "$build/tests" ] || [ -e "$build/bench" ]; then
  echo "packager build: tests or benchmarks were configured"; exit 1
fi
"$build/tools/fln/fln" --version >/dev/null
echo "packager build ok"
