#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time from its checked-in seed corpus, the targets side by side.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Targets: xls_reader (bytes as an .xls file), measurement (bytes as a
# measurement file in all three layouts), template (bytes as the template
# workbooks of a report). Any crash, leak, hang (-timeout) or excessive
# allocation (-rss_limit_mb, -malloc_limit_mb) fails the run; the input is
# left in build-fuzz/fuzz-artifacts/. Make each one a regression test by
# copying it into tests/fuzz/regressions/<target>/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-${TARVO_FUZZ_SECONDS:-60}}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(xls_reader measurement template)
fi
build=${TARVO_FUZZ_BUILD_DIR:-build-fuzz}
jobs=${TARVO_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVO_FUZZ=ON -DTARVO_BUILD_GUI=OFF -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs" --target tarvo_templates "${targets[@]/%/_fuzz}"

max_len() {
  case "$1" in
    measurement) echo 16384 ;;
    template) echo 32768 ;;
    *) echo 65536 ;;
  esac
}

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  dict=()
  if [ -f "tests/fuzz/$t.dict" ]; then
    dict=(-dict="tests/fuzz/$t.dict")
  fi
  # New inputs go to the scratch folder; the seed corpus is only read.
  "$build/bin/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -malloc_limit_mb=1024 -max_len="$(max_len "$t")" -print_final_stats=1 "${dict[@]}" \
    -artifact_prefix="$artifacts/$t-" "$work/$t" "tests/fuzz/corpus/$t" \
    >"$work/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $t: clean ($(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$work/$t.log" | grep -Eo '[0-9]+$') runs in ${seconds} s)"
  else
    failed=1
    echo "fuzz $t: FAILED" >&2
    tail -n 60 "$work/$t.log" >&2
  fi
done
exit "$failed"
