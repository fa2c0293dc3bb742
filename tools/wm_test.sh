#!/usr/bin/env bash
# Checks window placement under a real window manager: starts a virtual X
# server (Xvfb) and openbox in it, waits until the window manager is up,
# then runs tavix-wm-placement, which starts and closes the program's
# windows three times and checks that the stored bounds of the main window
# stay as they were. Needs xvfb, openbox and x11-utils (tools/setup.sh).
#   tools/wm_test.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TAVIX_BUILD_DIR:-$top/build}}
check=$build/tests/gui/tavix-wm-placement
if [ ! -x "$check" ]; then
  echo "wm_test: $check is missing (build first)"; exit 1
fi

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/tavix-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A free display number.
display=120
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
  display=$((display + 1))
done
export DISPLAY=":$display"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
up=0
for _ in $(seq 100); do
  if xprop -root >/dev/null 2>&1; then up=1; break; fi
  sleep 0.1
done
[ "$up" = 1 ] || { echo "wm_test: Xvfb did not start"; exit 1; }

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
# The window manager is up once it has announced itself on the root window.
up=0
for _ in $(seq 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then up=1; break; fi
  sleep 0.1
done
[ "$up" = 1 ] || { echo "wm_test: openbox did not start"; exit 1; }

QT_QPA_PLATFORM=xcb timeout 120 "$check"
