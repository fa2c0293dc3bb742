#!/usr/bin/env bash
# Checks window placement under a real window manager: starts a virtual X
# server (Xvfb) and openbox in it, waits until the window manager is up,
# then runs tavix-wm-placement, which starts and closes the program's
# windows three times and checks that the stored bounds of the main window
# stay as they were, and tavix-wm-reach, which checks that a main window
# stored off every screen and a file list beyond the edges of the shrunken
# main window come back within reach (TAVIX_WM_SHOTS=FOLDER saves pictures
# of the screen there). Needs xvfb, openbox and x11-utils (tools/setup.sh).
#   tools/wm_test.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${TAVIX_BUILD_DIR:-$top/build}}
check=$build/tests/gui/tavix-wm-placement
reach=$build/tests/gui/tavix-wm-reach
for program in "$check" "$reach"; do
  if [ ! -x "$program" ]; then
    echo "wm_test: $program is missing (build first)"; exit 1
  fi
done

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/tavix-runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

pids=()
pids_files=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -f "${pids_files[@]}"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number (no race with
# other X servers starting at the same time).
displayfile=$(mktemp)
pids_files+=("$displayfile")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "wm_test: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$displayfile" | tr -d '[:space:]')"
up=0
for _ in $(seq 100); do
  if xprop -root >/dev/null 2>&1; then up=1; break; fi
  sleep 0.1
done
[ "$up" = 1 ] || { echo "wm_test: Xvfb did not start"; exit 1; }

oblog=$(mktemp)
pids_files+=("$oblog")
# The window manager is up once it has announced itself on the root window
# and, at the end of its start, published its list of managed windows (a
# window shown earlier would be taken over while openbox still starts).
# openbox has been seen to fail now and then to open a display that xprop
# reaches; it then exits, and is started again (three tries).
up=0
for try in 1 2 3; do
  openbox --sm-disable >"$oblog" 2>&1 &
  ob=$!
  pids+=("$ob")
  for _ in $(seq 200); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
       xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '_NET_CLIENT_LIST(WINDOW)'; then
      up=1; break
    fi
    kill -0 "$ob" 2>/dev/null || break
    sleep 0.1
  done
  [ "$up" = 1 ] && break
  echo "wm_test: openbox did not start (try $try)"; cat "$oblog"
  kill "$ob" 2>/dev/null || true
  wait "$ob" 2>/dev/null || true
  sleep 0.5
done
[ "$up" = 1 ] || { echo "wm_test: openbox did not start"; xprop -root | head -20; exit 1; }

QT_QPA_PLATFORM=xcb timeout 120 "$check"
QT_QPA_PLATFORM=xcb timeout 120 "$reach"
