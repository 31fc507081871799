#!/usr/bin/env bash
# The Windows installer under Wine (run inside scripts/wine-display.sh, in a
# prefix of its own): a silent install, what it put in place, the installed
# tool's workbooks against the Linux build's, the installed desktop program
# opened through the .tqr file type, and a silent uninstall that leaves
# nothing of it behind.
#
#   installer_test.sh SETUP_EXE SESSION_DRIVER_EXE LINUX_BUILD_DIR EXAMPLES_DIR
set -euo pipefail
setup=$1 driver=$2 linux_build=$3 examples=$4
wine_run="$(cd "$(dirname "$0")/../.." && pwd)/scripts/wine-run.sh"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
drive_c="$TARVO_WINEPREFIX/drive_c"
folder="$drive_c/Program Files/TarvoReport"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/TarvoReport"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\TarvoReport'
fail() {
  echo "installer_test: $*" >&2
  exit 1
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# The value of a registry entry ("" for the default one), or nothing.
value() {
  local args=(/v "$2")
  [ -n "$2" ] || args=(/ve)
  "$wine_run" reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *[^ ].*  *REG_[A-Z_]*  *//p' | head -n 1
}
# Waits until every program of the prefix has ended (an uninstaller goes on
# in a copy of itself after the one started has returned).
settle() { WINEPREFIX="$TARVO_WINEPREFIX" "$wineserver" -w || true; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-installer.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

echo "-- silent install"
"$wine_run" "$(windows_path "$setup")" /S || fail "the installer failed"
settle
for file in tarvoreport.exe tarvoreport-cli.exe Uninstall.exe 使用说明.txt \
  "报表格式1(WK).xls" "报表格式2(CW).xls" "报表格式3(XA).xls"; do
  [ -f "$folder/$file" ] || fail "Program Files\\TarvoReport lacks $file"
done
for link in TarvoReport.lnk Uninstall.lnk; do
  [ -f "$menu/$link" ] || fail "the Start menu lacks TarvoReport\\$link"
done
installed='C:\Program Files\TarvoReport'
uninstall=$(value "$uninstall_key" UninstallString)
[ "$uninstall" = "\"$installed\\Uninstall.exe\"" ] || fail "the uninstall entry names [$uninstall]"
uninstall=${uninstall//\"/}
[ -n "$(value "$uninstall_key" DisplayName)" ] || fail "the uninstall entry has no name"
[ "$(value 'HKLM\Software\Classes\.tqr' '')" = TarvoReport.tqr ] || fail ".tqr is not TarvoReport's type"
command=$(value 'HKLM\Software\Classes\TarvoReport.tqr\shell\open\command' '')
[ "$command" = "\"$installed\\tarvoreport.exe\" \"%1\"" ] || fail ".tqr files open with [$command]"

echo "-- the installed tool against the Linux build"
compared=0
for example in "$examples"/*.tqr; do
  for format in WK CW XA; do
    mkdir -p "$scratch/linux/$format" "$scratch/windows/$format"
    "$linux_build/bin/tarvoreport-cli" --format "$format" --date 2024年5月6日 \
      -o "$scratch/linux/$format/{name}.xls" "$example" >/dev/null || fail "the Linux tool failed"
    "$wine_run" "$installed\\tarvoreport-cli.exe" --format "$format" --date 2024年5月6日 \
      -o "$(windows_path "$scratch/windows/$format")\\{name}.xls" "$(windows_path "$example")" \
      >/dev/null || fail "the installed tarvoreport-cli.exe failed on $(basename "$example") ($format)"
  done
done
for linux_file in "$scratch"/linux/*/*.xls; do
  windows_file="$scratch/windows/${linux_file#"$scratch/linux/"}"
  cmp "$linux_file" "$windows_file" || fail "${linux_file#"$scratch/linux/"} differs"
  compared=$((compared + 1))
done
[ "$compared" -gt 0 ] || fail "no workbooks compared"

echo "-- the installed desktop program, opened through the file type"
mkdir -p "$scratch/测量 数据"
cp "$examples/intermediate-sights.tqr" "$scratch/测量 数据/线路 2.tqr"
"$wine_run" "$driver" "$installed\\tarvoreport.exe" "$(windows_path "$scratch/测量 数据/线路 2.tqr")" \
  --through-file-type || fail "the session of the installed program failed"
settle

echo "-- silent uninstall"
"$wine_run" "$uninstall" /S || fail "the uninstaller failed"
settle
[ ! -e "$folder" ] || fail "Program Files\\TarvoReport is left: $(ls -A "$folder")"
[ ! -e "$menu" ] || fail "the Start-menu folder is left: $(ls -A "$menu")"
[ -z "$(value "$uninstall_key" UninstallString)" ] || fail "the uninstall entry is left"
[ -z "$(value 'HKLM\Software\Classes\.tqr' '')" ] || fail "the .tqr type is left"
[ -z "$(value 'HKLM\Software\Classes\TarvoReport.tqr\shell\open\command' '')" ] ||
  fail "TarvoReport.tqr is left"
echo "installer_test: installed, $compared workbooks byte-identical, program opened a .tqr file, uninstalled"
