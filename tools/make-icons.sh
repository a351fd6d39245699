#!/bin/sh
# Regenerates the window icons (src/ui/icons/, src/ui/icons.qrc) and the icon library
# (assets/Vasq_Unit.icl) from the unit strips in assets/ with tools/iconcut.
# Needs Qt 6 (qt6-base-dev); the game's own build uses the committed files.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/.." && pwd)
build=${TMPDIR:-/tmp}/vasq-iconcut-build

cmake -S "$here/iconcut" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 >/dev/null
"$build/iconcut" "$repository"
