#!/usr/bin/env bash
# Redraws the pictures of the dialogs in docs/images (needs a build and xvfb-run).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TARVO_BUILD_DIR:-build}
for dialog in main header about; do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/tarvo-screenshots" docs/images "$dialog"
done
