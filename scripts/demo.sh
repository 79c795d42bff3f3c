#!/usr/bin/env bash
# The main job: builds the Windows deliverables and the host program, has the
# host describe every deliverable, then runs the demo patches under Wine: text,
# envelope, counter and all-pass results on screen, sounds as WAV files and
# every drawing module's panel as PNG pictures, all in build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
out=build/demo
bin=$root/build/windows/bin
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.wav

echo "== Building the Windows deliverables and the host (output in $out/build.log)"
if ! { cmake --preset windows &&
       cmake --build --preset windows ${JOBS:+-j "$JOBS"} --target demo_programs; } >"$out/build.log" 2>&1; then
  tail -n 20 "$out/build.log"
  echo "demo: the build failed, see $out/build.log" >&2
  exit 1
fi
source scripts/wine-env.sh
cd "$out"

mapfile -t plugins < "$bin/deliverables.txt"
(cd "$bin" && wine host.exe describe "${plugins[@]}") >descriptors.txt 2>&1
echo "== $(grep -c '^== ' descriptors.txt) deliverables described (descriptor and pin table of each in $out/descriptors.txt)"
echo
wine "$bin/host.exe" run ../../demo/demo.patch
echo
wine "$bin/host.exe" run ../../demo/sounds.patch
echo
echo "== Painting every drawing module's panel (demo/panels.patch)"
wine "$bin/host.exe" run ../../demo/panels.patch

# A 16-bit WAV file's length and channels, from its header.
describe_wav() {
  local channels bytes
  channels=$(od -An -tu2 -j22 -N2 "$1" | tr -d ' ')
  bytes=$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')
  awk -v b="$bytes" -v c="$channels" 'BEGIN { printf "%.2f s, %s", b / (2 * c * 44100), (c == 2 ? "stereo" : "mono") }'
}
echo
echo "Produced in $out/ (open the pictures in an image viewer; play the sounds, e.g. aplay $out/reelvox_notes.wav):"
for file in *.png; do echo "  $file"; done
for file in *.wav; do echo "  $file ($(describe_wav "$file"))"; done
echo "  descriptors.txt, build.log"
