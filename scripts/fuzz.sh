#!/usr/bin/env bash
# Builds the fuzz targets (clang, i386, ASan + UBSan, libFuzzer) into
# build/fuzz, runs each over its seeds and regression inputs, then fuzzes
# each for a while.
#
#   bash scripts/fuzz.sh [seconds per target, default 60] [seed, default 1] [target ...]
#
# Seeds: tests/fuzz/corpus/<target>/ (tests/fuzz/make_seeds.py writes them).
# Inputs that once failed: tests/fuzz/regressions/<target>/, each run once.
# New inputs found while fuzzing go to build/fuzz/work/<target>/, failing
# ones to build/fuzz/crashes/<target>/; rerun one with
#   build/fuzz/bin/fuzz_<target> <file>
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
seed="${2:-1}"
shift $(( $# < 2 ? $# : 2 ))
root=$(pwd)

cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz >/dev/null || { cmake --build --preset fuzz -j1 2>&1 | tail -30; exit 1; }

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
  done
fi

# Targets whose faults another change is mending (tests/fuzz/pending.txt,
# one target a line, "#" comments): their inputs run and failures are
# reported as known, and they are not fuzzed further until the mend lands.
declare -A pending=()
if [ -f tests/fuzz/pending.txt ]; then
  while read -r line; do
    line="${line%%#*}"; line="${line// /}"
    [ -n "$line" ] && pending["$line"]=1
  done < tests/fuzz/pending.txt
fi

# What a failing run said: the check or sanitizer report and where in our code.
report() {
  grep -E -A1 'fuzz check failed' "$1" | head -4
  grep -E 'runtime error|ERROR: AddressSanitizer|ERROR: LeakSanitizer' "$1" | head -3
  grep -E '^    #[0-9]+ .* in .*/(modules|framework|platform|host|tests)/' "$1" | grep -v 'fuzz_support.h' | head -6
}

status=0
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
  binary="build/fuzz/bin/fuzz_$target"
  [ -x "$binary" ] || { echo "no fuzz target $target"; status=1; continue; }
  echo "== fuzz $target: regressions and seeds"
  for input in tests/fuzz/regressions/"$target"/* tests/fuzz/corpus/"$target"/*; do
    [ -f "$input" ] || continue
    if ! "$binary" "$input" >"build/fuzz/last.log" 2>&1; then
      if [ -n "${pending[$target]:-}" ]; then
        echo "   known, being mended: $input"
      else
        echo "   FAILED on $input:"; report build/fuzz/last.log
        status=1
      fi
    fi
  done
  [ "$seconds" -gt 0 ] || continue
  if [ -n "${pending[$target]:-}" ]; then echo "   not fuzzed: a known fault is being mended"; continue; fi
  echo "== fuzz $target: ${seconds} s, seed $seed"
  mkdir -p "build/fuzz/work/$target" "build/fuzz/crashes/$target"
  if ! "$binary" "build/fuzz/work/$target" "tests/fuzz/corpus/$target" -seed="$seed" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2560 -print_final_stats=0 -artifact_prefix="build/fuzz/crashes/$target/" \
      >"build/fuzz/$target.log" 2>&1; then
    echo "   FINDING (seed $seed):"
    report "build/fuzz/$target.log"
    grep -E '^artifact_prefix|Test unit written' "build/fuzz/$target.log" | sed 's/^/   /'
    echo "   rerun: $root/$binary <the written test unit>"
    status=1
  else
    grep -E '^Done' "build/fuzz/$target.log" | sed 's/^/   /'
  fi
done
exit $status
