#!/usr/bin/env bash
# Redraws the pictures of the dialogs in docs/images (needs xvfb-run):
#
#   bash scripts/screenshots.sh             # the Linux build ($TARVO_BUILD_DIR or build)
#   bash scripts/screenshots.sh --windows   # the Windows build under Wine
#                                           # ($TARVO_WINDOWS_BUILD_DIR or build-windows)
#
# The Windows pictures are windows-*.png: the main dialog, the header dialog,
# the About box and the message that ends a report command, drawn by
# tarvo-screenshots.exe in a Wine prefix of their own whose dialog faces show
# Chinese through Noto Sans CJK SC (scripts/wine-display.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != --windows ]; then
  build=${TARVO_BUILD_DIR:-build}
  for dialog in main header about; do
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/tarvo-screenshots" docs/images "$dialog"
  done
  exit 0
fi
build=$(realpath "${TARVO_WINDOWS_BUILD_DIR:-build-windows}")
[ -f "$build/bin/tarvo-screenshots.exe" ] || {
  echo "screenshots: no tarvo-screenshots.exe in $build (bash scripts/test-windows.sh builds it)" >&2
  exit 1
}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-screenshots.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TARVO_WINEPREFIX="$scratch/wine"
for dialog in main header about message; do
  bash scripts/wine-display.sh screenshots scripts/wine-run.sh "$build/bin/tarvo-screenshots.exe" \
    "Z:${scratch//\//\\}\\pictures" "$dialog"
done
# The Windows build has no PNG support: it writes BMP files.
for picture in "$scratch"/pictures/*.bmp; do
  target="docs/images/windows-$(basename "$picture" .bmp).png"
  /usr/bin/python3 scripts/bmp_to_png.py "$picture" "$target"
  echo "$target"
done
