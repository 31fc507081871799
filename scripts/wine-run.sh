#!/usr/bin/env bash
# Runs a Windows executable under Wine, headless, with a prefix of its own in
# a temporary folder (made once per test run and shared by its processes).
# With TARVO_WINE_DISPLAY=1 the program gets the display of $DISPLAY instead
# (scripts/wine-display.sh gives it one of its own).
set -euo pipefail
prefix=${TARVO_WINEPREFIX:-${TMPDIR:-/tmp}/tarvo-wine-$(id -u)}
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ "${TARVO_WINE_DISPLAY:-0}" = 1 ] || export DISPLAY=
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# A new prefix is made once; what wineboot starts in the background is let
# finish, so that the first programs do not meet a prefix half made.
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      wineboot -i >/dev/null 2>&1 || true
      "$wineserver" -w || true
    fi
  ) 9>"$prefix.lock"
fi
# The Wine server of the prefix stays up for a while after its last client
# (TARVO_WINESERVER_PERSIST seconds, 60 unless set):
# a build and a test run start hundreds of short processes, and one that
# started while the server was going down would fail before it ran.
"$wineserver" "-p${TARVO_WINESERVER_PERSIST-60}" >/dev/null 2>&1 || true
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine
# Wine's own background programs (services, devices) start with the first
# program of a server and keep its output open for as long as they live, so a
# caller reading that output to its end would wait for them. The program
# writes into files instead, passed on once it has ended.
out=$(mktemp "${TMPDIR:-/tmp}/tarvo-wine-out.XXXXXX")
err=$(mktemp "${TMPDIR:-/tmp}/tarvo-wine-err.XXXXXX")
trap 'rm -f "$out" "$err"' EXIT
status=0
"$wine" "$@" >"$out" 2>"$err" || status=$?
# Now and then, on a loaded machine, Wine ends a program at its start, before
# the program wrote anything. Every program run here says something when it
# fails (GoogleTest always does), so a failure without a single byte of
# output is taken for that and the program is started once more.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
  echo "wine-run: $1 ended with status $status before writing anything; started again" >&2
  sleep 1
  status=0
  "$wine" "$@" >"$out" 2>"$err" || status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
