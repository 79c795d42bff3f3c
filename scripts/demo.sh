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
echo
# One GUI panel drawn with real GDI+ into a DIB section, written as a BMP.
wine host.exe panel QV_Tessera.dll demo_tessera.bmp 0=40 1=120 2=200 3=255 4=250 5=220 6=90 7=255 8=100 9=100 \
  10=Tessera 13=255 14=255 15=255 16=255 "17=DejaVu Sans" 19=16 30=1 31=100
echo "QV_Tessera panel written to build/windows/bin/demo_tessera.bmp"
