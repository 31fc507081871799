#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TARVO_BUILD_DIR:-build}
# Results of an earlier run must not count in the closing line.
rm -f "$build/ctest-results.xml" "${TARVO_WINDOWS_BUILD_DIR:-build-windows}/ctest-results.xml" \
  "${TARVO_SANITIZE_BUILD_DIR:-build-sanitize}/ctest-results.xml"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --output-junit ctest-results.xml
# A quick smoke of the end-to-end benchmark: every layout's path runs on small
# generated inputs (the figures are printed, never judged).
bash bench/end_to_end.sh --build "$build" --quick

# The Windows build of the command-line tool, its tests under Wine and the
# workbooks it writes against this build's (MinGW-w64 and Wine come from
# install-deps.sh). TARVO_SKIP_WINDOWS=1 leaves it out locally.
if [ "${TARVO_SKIP_WINDOWS:-0}" != 1 ]; then
  bash scripts/test-windows.sh "$build"
fi

# Reliability: the whole suite again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then every fuzz target for a minute (side by
# side). TARVO_SKIP_SANITIZE=1 / TARVO_SKIP_FUZZ=1 leave them out locally.
if [ "${TARVO_SKIP_SANITIZE:-0}" != 1 ]; then
  bash scripts/test-sanitize.sh
fi
if [ "${TARVO_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh "${TARVO_FUZZ_SECONDS:-60}"
fi

# One closing line over the test stages above (the fuzz runs print their own).
/usr/bin/python3 scripts/test-summary.py "$build" \
  "${TARVO_WINDOWS_BUILD_DIR:-build-windows}" "${TARVO_SANITIZE_BUILD_DIR:-build-sanitize}"
