#!/bin/sh
# Regenerates the six bitmap strips in assets/ from tools/stripgen.
# Needs Qt 6 (qt6-base-dev) and the emoji font (fonts-noto-color-emoji); the game's own build
# uses the committed strips and needs neither the generator nor the font.
# usage: tools/make-strips.sh [PREVIEW_FOLDER]   (PNG previews for a person to look at)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
assets=$(cd "$here/.." && pwd)/assets
build=${TMPDIR:-/tmp}/vasq-stripgen-build

if ! fc-list | grep -q "Noto Color Emoji"; then
    echo "make-strips: the font Noto Color Emoji is missing: apt-get install fonts-noto-color-emoji" >&2
    exit 1
fi
cmake -S "$here/stripgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 >/dev/null
mkdir -p "$assets"
if [ $# -gt 0 ]; then mkdir -p "$1"; fi
QT_QPA_PLATFORM=offscreen "$build/stripgen" "$assets" "$@"
echo "make-strips: wrote the strips into $assets"
