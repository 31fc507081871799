#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the whole test suite there, the tests that hand
# files to LibreOffice and xlrd included (they add about 15 s). Any sanitizer
# report fails the test it comes from.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARVO_SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${TARVO_JOBS:-$(nproc)}
root=$(pwd)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_SANITIZE=ON \
  -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$jobs"

# Child processes the tests start (tarvoreport-cli, the generator) inherit
# these. detect_leaks is on by default with AddressSanitizer on Linux.
export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitizer/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --output-junit ctest-results.xml
