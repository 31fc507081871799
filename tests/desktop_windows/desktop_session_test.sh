#!/usr/bin/env bash
# A driven session of tarvoreport.exe under Wine (run inside
# scripts/wine-display.sh), then its settings read back from the registry
# with Wine's reg: the layout and the check box of the main dialog, and a
# header field, under the program's key.
#
#   desktop_session_test.sh TARVOREPORT_EXE SESSION_DRIVER_EXE EXAMPLES_DIR
set -euo pipefail
program=$1 driver=$2 examples=$3
wine_run="$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run.sh"
key='HKCU\Software\Local AppWizard-Generated Applications\TarvoReport'

fail() {
  echo "desktop_session_test: $*" >&2
  exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-session.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The measurement file under a folder and a name with Chinese characters and
# spaces, as the program is given it by Explorer.
mkdir -p "$scratch/测量 数据"
cp "$examples/several-runs.tqr" "$scratch/测量 数据/线路 1.tqr"

# The session starts with no settings of the program's.
"$wine_run" reg delete "$key" /f >/dev/null 2>&1 || true
"$wine_run" "$driver" "$(windows_path "$program")" "$(windows_path "$scratch/测量 数据/线路 1.tqr")" ||
  fail "the driven session failed"

# reg query prints "    NAME    TYPE    VALUE" under the key's name.
value() {
  "$wine_run" reg query "$key\\$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
[ "$(value Format Type)" = 0x2 ] || fail "Format\\Type is [$(value Format Type)], not 0x2 (the third layout)"
[ "$(value Open LastFile)" = 0x0 ] || fail "Open\\LastFile is [$(value Open LastFile)], not 0x0 (check box cleared)"
[ "$(value Info Line1)" = "Driver 1" ] || fail "Info\\Line1 is [$(value Info Line1)], not the observer typed in"
"$wine_run" reg query "$key\\Info" /v Graduate 2>/dev/null | grep -q REG_DWORD ||
  fail "Info\\Graduate is no REG_DWORD"
echo "desktop_session_test: session driven; Open, Format and Info read back from the registry"
