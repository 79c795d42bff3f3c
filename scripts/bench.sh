#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers (Linux i386), and runs
# each one; they print nanoseconds per sample and the ratio to a reference loop.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQV_SANITIZE=OFF -DQV_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j"$(nproc)"
shopt -s nullglob
for b in build/bench/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
