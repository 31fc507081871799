#!/usr/bin/env bash
# Runs COMMAND with a virtual display (Xvfb) and a Wine prefix of its own,
# for the Windows desktop program and its tests:
#
#   bash scripts/wine-display.sh NAME COMMAND [ARGS...]
#
# The prefix is $TARVO_WINEPREFIX-NAME (the headless runs keep theirs), made
# anew when missing, with Chinese text shown in the dialogs: Wine's dialog
# faces get Noto Sans CJK SC (Debian fonts-noto-cjk) as their linked font.
# COMMAND runs its Windows programs through scripts/wine-run.sh, which here
# hands them the display. When COMMAND has ended, the prefix's Wine server is
# let end before the display goes, so that no Wine process outlives its X
# server. Every use of one NAME must run after the other, never side by side.
set -euo pipefail
script_dir=$(cd "$(dirname "$0")" && pwd)
name=$1
shift
if [ "${TARVO_WINE_DISPLAY_INSIDE:-0}" != 1 ]; then
  base=${TARVO_WINEPREFIX:-${TMPDIR:-/tmp}/tarvo-wine-$(id -u)}
  export TARVO_WINEPREFIX="$base-$name" TARVO_WINE_DISPLAY=1 TARVO_WINESERVER_PERSIST=0
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

inside() {
  if [ ! -f "$TARVO_WINEPREFIX/.fonts-linked" ]; then
    "$script_dir/wine-run.sh" cmd /c exit
    # A multi-string value given to reg add is split at "\0".
    local link='NotoSansCJK-Regular.ttc,Noto Sans CJK SC\0NotoSansCJK-Regular.ttc,Noto Sans CJK SC'
    for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif" "Segoe UI"; do
      "$script_dir/wine-run.sh" reg add \
        'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d "$link" /f >/dev/null
    done
    WINEPREFIX="$TARVO_WINEPREFIX" "$wineserver" -w || true
    touch "$TARVO_WINEPREFIX/.fonts-linked"
  fi
  status=0
  "$@" || status=$?
  # After a failure a program may still be waiting on the display.
  [ "$status" = 0 ] || WINEPREFIX="$TARVO_WINEPREFIX" "$wineserver" -k || true
  WINEPREFIX="$TARVO_WINEPREFIX" "$wineserver" -w || true
  return $status
}

if [ "${TARVO_WINE_DISPLAY_INSIDE:-0}" = 1 ]; then
  inside "$@"
  exit
fi
export TARVO_WINE_DISPLAY_INSIDE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$name" "$@"
