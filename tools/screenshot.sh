#!/usr/bin/env bash
# Shows Tavix under a virtual X server (Xvfb) with an example log open and a
# mail selected, and saves a PNG of the screen.
#   tools/screenshot.sh [LOG] [PNG] [NODE] [WORD]
# LOG defaults to examples/becky-encodings.log, PNG to docs/screenshot.png,
# NODE (the mail clicked, counted from 0 in tree order) to 2, WORD (searched
# first, so that it is marked in the text; "-" for none) to 確認.
# Needs xvfb and a Japanese font (fonts-ipafont-gothic); tools/setup.sh
# installs both.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
log=${1:-$top/examples/becky-encodings.log}
png=${2:-$top/docs/screenshot.png}
node=${3:-2}
word=${4:-確認}
[ "$word" = - ] && word=
build=${TAVIX_BUILD_DIR:-$top/build}

if [ ! -x "$build/tests/gui/tavix-screenshot" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target tavix-screenshot -j"$(nproc)"
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/tavix-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A free display number.
display=99
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$build/tests/gui/tavix-screenshot" "$log" "$png" "$node" ${word:+"$word"}
echo "screenshot: $png"
