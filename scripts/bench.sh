#!/usr/bin/env bash
# Builds the benchmarks (when needed) and runs them; prints one row per goal: the measure, its
# baseline from the same run, their ratio, the goal and whether it was met. The full Google
# Benchmark output goes to <build>/bench/last-run.txt. BUILD_DIR chooses the build folder
# (default build); extra arguments go to every benchmark program (--benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${BUILD_DIR:-build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j8 --target bench_windows bench_board bench_memory bench_startup bench_relay >/dev/null

log="$build/bench/last-run.txt"
: >"$log"
rows=()
for program in bench_windows bench_board bench_memory bench_startup bench_relay; do
  echo "running $program ..." >&2
  output="$("$build/bench/$program" "$@" 2>&1)" || { echo "$output" >&2; exit 1; }
  printf '%s\n' "$output" >>"$log"
  while IFS= read -r line; do rows+=("$line"); done < <(printf '%s\n' "$output" | grep -o $'ROW\t.*' || true)
done

format='%-56s %-10s %-10s %-8s %-10s %s\n'
printf "$format" "measure" "value" "baseline" "ratio" "goal" "result"
for row in "${rows[@]}"; do
  IFS=$'\t' read -r _ what measure baseline ratio goal verdict <<<"$row"
  printf "$format" "$what" "$measure" "$baseline" "$ratio" "$goal" "$verdict"
done
