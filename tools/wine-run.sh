#!/usr/bin/env bash
# Runs a Windows program under Wine the way the Windows tests need it:
# headless, quiet, UTF-8 arguments kept, in a Wine prefix of its own
# (TAVIX_WINEPREFIX, else wine-prefix beside this build's CMakeCache.txt or
# in /tmp). The program's exit code is returned.
set -uo pipefail
if [ -z "${WINEPREFIX:-}" ]; then
  if [ -n "${TAVIX_WINEPREFIX:-}" ]; then
    WINEPREFIX=$TAVIX_WINEPREFIX
  else
    WINEPREFIX=/tmp/tavix-wine-$(id -u)
  fi
fi
export WINEPREFIX WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wine=${TAVIX_WINE:-/usr/lib/wine/wine64}
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
exec "$wine" "$@"
