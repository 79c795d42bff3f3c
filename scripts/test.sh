#!/usr/bin/env bash
# Builds both targets and runs every test on each, through the test presets
# (CMakePresets.json): natively on Linux, under Wine for the Windows build
# (the stress driver's fixed seed among them), then every fuzz target over
# its inputs and for a few seconds. Fails when any test fails on either
# target.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1
bash scripts/build.sh || exit 1
status=0
echo "== Linux i386 tests"
ctest --preset linux || status=1
echo "== Windows i686 tests (Wine)"
source scripts/wine-env.sh
ctest --preset windows || status=1
echo "== Fuzz targets (clang, i386, ASan + UBSan)"
bash scripts/fuzz.sh 6 1 || status=1
exit $status
