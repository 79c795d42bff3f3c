#!/usr/bin/env bash
# Builds the benchmarks optimised, without sanitizers (Linux i386, the bench
# preset in CMakePresets.json), and runs each one. Every row prints a cost
# per sample, the reference loop's, their ratio and the goal for it.
#   bash scripts/bench.sh                   nanoseconds (best of several rounds)
#   bash scripts/bench.sh --instructions    instructions, counted by valgrind's
#                                           callgrind (stable on a busy machine)
#   bash scripts/bench.sh [--instructions] NAME...   only bench_NAME...
set -euo pipefail
cd "$(dirname "$0")/.."
instructions=0
if [[ "${1:-}" == "--instructions" ]]; then
  instructions=1
  shift
fi
# Benchmark-only packages, never linked into a deliverable: libsndfile (the
# waveform display's load reference, i386 like the build) and valgrind.
bench_packages=(libsndfile1-dev:i386)
(( instructions )) && bench_packages+=(valgrind)
bash scripts/setup.sh "${bench_packages[@]}"
cmake --preset bench >/dev/null
cmake --build --preset bench

benches=()
if (( $# > 0 )); then
  for name in "$@"; do benches+=("build/bench/bin/bench_${name#bench_}"); done
else
  shopt -s nullglob
  benches=(build/bench/bin/bench_*)
fi

dumps=""
if (( instructions )); then
  command -v valgrind >/dev/null || { echo "bench.sh: --instructions needs valgrind" >&2; exit 1; }
  dumps=$(mktemp -d)
  trap 'rm -rf "$dumps"' EXIT
fi
for b in "${benches[@]}"; do
  echo "== $(basename "$b")"
  if (( instructions )); then
    out="$dumps/$(basename "$b").out"
    # Counting starts only inside each measurement (client requests in
    # bench_harness.h), which reads its own dump back.
    QV_BENCH_CALLGRIND_OUT="$out" valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no \
      --callgrind-out-file="$out" -q "$b"
  else
    "$b"
  fi
done
