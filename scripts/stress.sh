#!/usr/bin/env bash
# Runs the stress driver over every deliverable, longer than the tests do:
# on Linux under the sanitizers and on the Windows DLLs under Wine.
#
#   bash scripts/stress.sh [seconds in all, default 600] [seed, default: from the clock] [linux|windows|both]
#
# Each deliverable gets its share of the time in random cases, then 1000
# create/destroy cycles. Every finding prints the seed and the actions that
# reproduce it; rerun one case with the command it prints (under Wine from
# build/windows/bin: wine stress.exe ...).
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
seed="${2:-$(date +%s)}"
which="${3:-both}"
status=0
if [ "$which" != windows ]; then
  cmake --preset linux >/dev/null && cmake --build --preset linux --target stress >/dev/null || exit 1
  echo "== stress, Linux i386 (ASan + UBSan), seed $seed, ${seconds} s"
  (cd build/linux/bin && ./stress --seed "$seed" --seconds "$seconds" --cycles 1000) || status=1
fi
if [ "$which" != linux ]; then
  cmake --preset windows >/dev/null && cmake --build --preset windows --target stress >/dev/null || exit 1
  source scripts/wine-env.sh
  echo "== stress, Windows i686 DLLs under Wine, seed $seed, ${seconds} s"
  (cd build/windows/bin && wine stress.exe --seed "$seed" --seconds "$seconds" --cycles 1000) || status=1
fi
exit $status
