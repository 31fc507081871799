#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the whole test suite there. Any sanitizer report
# fails the test it comes from. Tests labelled "external" (they hand files to
# LibreOffice or xlrd, whose run time the sanitizers do not change and which
# the normal build already runs) are left out unless TARVO_SANITIZE_ALL=1.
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

exclude=()
if [ "${TARVO_SANITIZE_ALL:-0}" != 1 ]; then
  exclude=(--label-exclude external)
fi
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" "${exclude[@]}"
