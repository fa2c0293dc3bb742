#!/usr/bin/env bash
# Sets up, builds and starts Tavix.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
bash "$top/tools/build.sh" "$top/build"
exec "$top/build/app/Tavix" "$@"
