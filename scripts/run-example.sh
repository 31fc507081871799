#!/usr/bin/env bash
# Installs what is missing, builds, and turns the bundled example into a
# Format 1 (WK) record-book workbook.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TARVO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel
mkdir -p out
# --force: running the example again replaces the workbook it wrote before.
"$build/bin/tarvoreport-cli" --format WK --force -o out/several-runs.xls examples/several-runs.tqr
echo "Format 1 workbook written: $(pwd)/out/several-runs.xls"
