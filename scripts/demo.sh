#!/usr/bin/env bash
# Builds the deliverables, has the host describe every plug-in built
# (descriptor and pin table, read through the plug-ins' own entry points),
# then runs the bundled demo patch through the host (Windows DLLs, under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
source scripts/wine-env.sh
demo="$(pwd)/demo/demo.patch"
cd build/windows/bin
mapfile -t plugins < deliverables.txt
wine host.exe describe "${plugins[@]}"
echo
wine host.exe run "$(winepath -w "$demo")"
