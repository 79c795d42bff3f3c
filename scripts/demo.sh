#!/usr/bin/env bash
# Builds the deliverables and has the host describe every plug-in built:
# descriptor and pin table, read through the plug-ins' own entry points.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
source scripts/wine-env.sh
cd build/windows/bin
mapfile -t plugins < deliverables.txt
if [ ${#plugins[@]} -eq 0 ]; then
  echo "no deliverables built yet"
  exit 0
fi
wine host.exe describe "${plugins[@]}"
