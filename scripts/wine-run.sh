#!/usr/bin/env bash
# Runs a Windows executable under Wine, headless, with a prefix of its own in
# a temporary folder (made once per test run and shared by its processes).
set -euo pipefail
prefix=${TARVO_WINEPREFIX:-${TMPDIR:-/tmp}/tarvo-wine-$(id -u)}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  (flock 9; [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1 || true) 9>"$prefix.lock"
fi
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
exec "$wine" "$@"
