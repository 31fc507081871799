#!/usr/bin/env bash
# Builds the .xls reader's libFuzzer target with clang and runs it briefly
# from the checked-in seed corpus. Usage: scripts/fuzz-xls-reader.sh [seconds]
# (default 45). Exits non-zero on a crash, leak, hang or excessive allocation;
# the offending input is left in <build>/fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-45}
build=${TARVO_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVO_FUZZ=ON -DTARVO_BUILD_GUI=OFF -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target xls_reader_fuzz --parallel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz-artifacts"
# New inputs go to the scratch folder; the seed corpus is only read.
"$build/bin/xls_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/" \
  "$work" tests/fuzz/corpus/xls_reader
