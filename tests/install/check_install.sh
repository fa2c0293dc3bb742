#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what lands there.
# Arguments: cmake, build folder, bin folder (relative to the prefix), the help
# page's folder relative to the bin folder, 1 when the desktop program is
# built, the examples folder.
set -euo pipefail
cmake=$1 build=$2 bindir=$3 help_from_bin=$4 gui=$5 examples=$6

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavix-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() { echo "install: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# tavix-cli runs from the prefix.
[ -x "$prefix/$bindir/tavix-cli" ] || fail "no $bindir/tavix-cli"
out=$("$prefix/$bindir/tavix-cli" type "$examples/becky-sample1.log")
[ "$out" = 1 ] || fail "installed tavix-cli says '$out' for a Becky log"

if [ "$gui" = 1 ]; then
  [ -x "$prefix/$bindir/Tavix" ] || fail "no $bindir/Tavix"
  # The help command looks beside the executable, then here.
  [ -f "$prefix/$bindir/$help_from_bin/Tavix.html" ] || fail "no help page at $bindir/$help_from_bin"
  grep -q '<html' "$prefix/$bindir/$help_from_bin/Tavix.html" || fail "help page is no HTML page"

  desktop=$prefix/share/applications/tavix.desktop
  [ -f "$desktop" ] || fail "no desktop entry"
  grep -qx 'Exec=Tavix %F' "$desktop" || fail "desktop entry does not start Tavix with the files"
  grep -qx 'Icon=tavix' "$desktop" || fail "desktop entry names no icon"
  grep -q '^MimeType=.*text/plain;' "$desktop" || fail "desktop entry offers no plain text"
  grep -q '^MimeType=.*text/x-tavix-log;' "$desktop" || fail "desktop entry offers no log type"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/tavix.svg" ] || fail "no icon"
  grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/tavix.svg" || fail "icon is no SVG"
  grep -q 'type="text/x-tavix-log"' "$prefix/share/mime/packages/tavix.xml" || fail "log type not defined"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop entry does not validate"
  else
    echo "install: desktop-file-validate not found, entry not validated"
  fi
fi
echo "install: all files in place"
