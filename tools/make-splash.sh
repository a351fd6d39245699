#!/bin/sh
# Redraws the splash picture src/ui/splash.bmp with tools/splashgen. Needs Qt 6 (qt6-base-dev)
# and the IPA fonts; the game's own build uses the committed picture.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/.." && pwd)
build=${TMPDIR:-/tmp}/vasq-splashgen-build

cmake -S "$here/splashgen" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j8 >/dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/splashgen" "$repository/src/ui/splash.bmp"
