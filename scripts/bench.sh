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

# printf pads by bytes; names such as "Game開始" take more bytes than columns, so each cell is
# padded by the width it shows.
cell() {
  local shown
  shown=$(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -L)
  printf '%s%*s ' "$1" $(($2 > shown ? $2 - shown : 0)) ''
}
line() {
  cell "$1" 56; cell "$2" 10; cell "$3" 10; cell "$4" 8; cell "$5" 10
  printf '%s\n' "$6"
}
line "measure" "value" "baseline" "ratio" "goal" "result"
for row in "${rows[@]}"; do
  IFS=$'\t' read -r _ what measure baseline ratio goal verdict <<<"$row"
  line "$what" "$measure" "$baseline" "$ratio" "$goal" "$verdict"
done
