#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavix need,
# where they are missing. Run as root (or with sudo available).
set -euo pipefail

# openbox, x11-utils and xdotool: the placement test under a real window
# manager (tools/wm_test.sh).
packages=(g++ make cmake qt6-base-dev qt6-qpa-plugins xvfb xauth fonts-ipafont-gothic
          imagemagick clang libclang-rt-14-dev libbenchmark-dev libgtest-dev
          openbox x11-utils xdotool
          # the Windows build of the core and tavix-cli, its tests under Wine
          mingw-w64 g++-mingw-w64-x86-64-posix googletest wine64 python3)
# Qt's Japanese translation of its own dialogs; the checker of the desktop entry.
packages+=(qt6-translations-l10n desktop-file-utils)
# MIME parsing of the mails (the message layer); pkg-config finds it.
packages+=(libgmime-3.0-dev libxml2-dev pkg-config)
# The print and PDF test reads the PDF back.
packages+=(poppler-utils)
# Unicode normalisation of the search by what the viewer shows.
packages+=(libicu-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
