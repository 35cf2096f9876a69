#!/usr/bin/env bash
# Fuzzes the file readers: scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Installs what is missing, builds the libFuzzer programs with clang in build-fuzz/ and runs each
# TARGET (default: all) for SECONDS (default 60). Targets: project, configuration, recent-projects,
# results, time-inputs, coupling. Each grows its corpus in build-fuzz/corpus/TARGET, starting from
# the seed files in tests/data, and writes any crashing, leaking, hanging or memory-hungry input to
# build-fuzz/crashes/TARGET/; its output goes to build-fuzz/logs/TARGET.log. The exit status is 1
# when a target found something.
#
# FUZZ_JOBS=N runs N processes per target (default 1).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
if [ $# -gt 0 ] && [[ "$1" =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
all=(project configuration recent-projects results time-inputs coupling)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

# program and seed folder (under tests/data) of a target
program_of() { echo "fuzz_${1//-/_}"; }
seeds_of() {
  case "$1" in
    project) echo prj ;;
    configuration) echo cfg ;;
    recent-projects) echo recent ;;
    results) echo sim ;;
    time-inputs) echo timeinputs ;;
    coupling) echo cpl0 ;;
    *) return 1 ;;
  esac
}
for t in "${targets[@]}"; do
  seeds_of "$t" >/dev/null || { echo "unknown target: $t (known: ${all[*]})" >&2; exit 2; }
done

scripts/deps.sh --fuzz
dir=build-fuzz
source scripts/compiler-cache.sh
cmake -S . -B "$dir" "${cache_args[@]}" -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMULZON_FUZZ=ON -DMULZON_GUI=OFF -DMULZON_TESTS=OFF -DMULZON_BENCH=OFF >/dev/null
# Everything configured: the fuzz programs, and the core libraries and the command-line tool
# under clang with warnings as errors.
cmake --build "$dir" -j "$(nproc)"

# Stack traces with function names and lines.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-16/bin/llvm-symbolizer
export UBSAN_OPTIONS=print_stacktrace=1
found=()
for t in "${targets[@]}"; do
  corpus=$dir/corpus/$t
  crashes=$dir/crashes/$t
  log=$dir/logs/$t.log
  mkdir -p "$corpus" "$crashes" "$dir/logs"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$crashes/")
  [ -f "fuzz/$t.dict" ] && options+=(-dict="fuzz/$t.dict")
  jobs=${FUZZ_JOBS:-1}
  [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
  echo "== $t: ${seconds}s"
  status=0
  "$dir/bin/$(program_of "$t")" "${options[@]}" "$corpus" "tests/data/$(seeds_of "$t")" \
    >"$log" 2>&1 || status=$?
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|^#[0-9]+.*DONE' "$log" || true
  if [ "$status" -ne 0 ]; then
    found+=("$t")
    echo "!! $t found a fault (exit $status); the end of $log:"
    tail -n 60 "$log"
    ls -l "$crashes"
  fi
done

if [ ${#found[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${found[*]}"
  exit 1
fi
echo "fuzzing found no fault in: ${targets[*]}"
