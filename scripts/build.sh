#!/usr/bin/env bash
# Configures and builds both targets through their presets (CMakePresets.json):
# build/linux (i386, ASan + UBSan) and build/windows (i686 DLLs, MinGW-w64).
set -euo pipefail
cd "$(dirname "$0")/.."
for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
