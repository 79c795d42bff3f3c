#!/usr/bin/env bash
# Configures and builds both targets: build/linux (i386, ASan + UBSan) and
# build/windows (i686 DLLs, MinGW-w64).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/linux -j"$jobs"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/windows -j"$jobs"
