#!/usr/bin/env bash
# The Windows build, tested under Wine. Builds (or takes from its cache) a
# static wxWidgets for Windows (scripts/build-wxmsw.sh), cross-builds the
# libraries, the tests, the template generator, tarvoreport-cli.exe and the
# desktop program tarvoreport.exe with MinGW-w64 (the C++ runtime linked in),
# runs the tests under Wine (the dialog tests and a driven session of the
# desktop program on a virtual display), packs the Windows .zip, makes the
# installer and tests it (silent install, use, silent uninstall) and,
# from the unpacked .zip, converts the bundled examples in all three layouts.
# Every workbook, and every template the Windows generator made, must equal
# byte for byte what the Linux build makes from the same input and header.
#
#   bash scripts/test-windows.sh [LINUX_BUILD_DIR]
#
# LINUX_BUILD_DIR (default: $TARVO_BUILD_DIR or build) must hold a finished
# Linux build. The Windows build goes to $TARVO_WINDOWS_BUILD_DIR (default
# build-windows). Wine runs headless with a prefix of its own in a temporary
# folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
linux_build=$(realpath "${1:-${TARVO_BUILD_DIR:-build}}")
windows_build=${TARVO_WINDOWS_BUILD_DIR:-build-windows}
jobs=${TARVO_JOBS:-$(nproc)}

fail() {
  echo "test-windows: $*" >&2
  exit 1
}

for tool in x86_64-w64-mingw32-g++-posix wineboot makensis xvfb-run; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/install-deps.sh installs it)"
done
[ -x "$linux_build/bin/tarvoreport-cli" ] || fail "no Linux build in $linux_build (build it first)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-windows.XXXXXX")
# A prefix of our own; its Wine server outlasts every pause of the build
# (and ends by itself should this script be killed).
export TARVO_WINEPREFIX="$scratch/wine-prefix" TARVO_WINESERVER_PERSIST=300
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
  WINEPREFIX="$TARVO_WINEPREFIX" "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT
wine_run() { "$source_dir/scripts/wine-run.sh" "$@"; }

# The prefix is made once, before the build lists the tests through Wine.
echo "== Wine prefix"
wine_run cmd /c exit

echo "== wxWidgets for Windows"
wxmsw=$(TARVO_JOBS=$jobs bash scripts/build-wxmsw.sh)

echo "== Windows build ($windows_build)"
cmake -S . -B "$windows_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARVO_BUILD_GUI=ON -DTARVO_WXMSW_PREFIX="$wxmsw" -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$windows_build" --parallel "$jobs"
windows_build=$(realpath "$windows_build")
for program in tarvoreport-cli.exe tarvoreport.exe; do
  [ -f "$windows_build/bin/$program" ] || fail "$program was not built"
done
# The desktop program starts without a console window; the tool and the
# tests are console programs (wxWidgets' -mwindows must not reach them).
subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem[[:space:]]*//p'; }
[[ "$(subsystem "$windows_build/bin/tarvoreport.exe")" == *"(Windows GUI)" ]] ||
  fail "tarvoreport.exe is no GUI program: $(subsystem "$windows_build/bin/tarvoreport.exe")"
for program in tarvoreport-cli.exe gui_tests.exe; do
  [[ "$(subsystem "$windows_build/bin/$program")" == *"(Windows CUI)" ]] ||
    fail "$program is no console program: $(subsystem "$windows_build/bin/$program")"
done

echo "== Windows tests under Wine"
ctest --test-dir "$windows_build" --output-on-failure --parallel "$jobs" --output-junit ctest-results.xml

echo "== Templates made under Wine against the Linux ones"
shopt -s nullglob
templates=("$linux_build"/bin/报表格式*.xls)
[ ${#templates[@]} -eq 3 ] || fail "the Linux build holds ${#templates[@]} templates, not 3"
for template in "${templates[@]}"; do
  cmp "$template" "$windows_build/bin/$(basename "$template")" ||
    fail "$(basename "$template") differs between the Linux and the Windows generator"
done

echo "== Windows .zip"
(cd "$windows_build" && cpack -G ZIP -B "$scratch/package" >/dev/null)
zip_file=("$scratch"/package/tarvoreport-*-windows-x64.zip)
[ ${#zip_file[@]} -eq 1 ] || fail "cpack made no .zip"
# Unpacked into a folder whose name has Chinese characters and a space: the
# program finds its templates beside itself there.
install_root="$scratch/程序 文件夹"
mkdir -p "$install_root"
unzip -q "${zip_file[0]}" -d "$install_root"
program_dir=("$install_root"/tarvoreport-*-windows-x64)
for file in tarvoreport-cli.exe tarvoreport.exe 使用说明.txt "${templates[@]##*/}"; do
  [ -f "${program_dir[0]}/$file" ] || fail "the .zip lacks $file"
done
head -c 3 "${program_dir[0]}/使用说明.txt" | cmp -s - <(printf '\357\273\277') ||
  fail "the read-me does not start with a UTF-8 byte order mark"
grep -q $'\r$' "${program_dir[0]}/使用说明.txt" || fail "the read-me lacks CR LF line ends"
windows_cli="${program_dir[0]}/tarvoreport-cli.exe"

echo "== Windows installer under Wine"
# Installed silently into a Wine prefix of its own, checked, used, uninstalled.
(cd "$windows_build" && cpack -G NSIS -B "$scratch/package" >/dev/null)
setup=("$scratch"/package/tarvoreport-*-windows-x64-setup.exe)
[ ${#setup[@]} -eq 1 ] || fail "cpack made no installer"
bash scripts/wine-display.sh installer bash tests/desktop_windows/installer_test.sh "${setup[0]}" \
  "$windows_build/bin/session_driver.exe" "$linux_build" "$source_dir/examples" ||
  fail "the installer test failed"

echo "== Examples converted by Linux and by Windows"
# The same inputs under names with Chinese characters and spaces, a header
# file with CR LF line ends (as Notepad writes it) and a fixed date.
inputs="$scratch/测量 数据"
mkdir -p "$inputs" "$scratch/linux" "$scratch/windows 报表"
for example in examples/*.tqr; do
  cp "$example" "$inputs/$(basename "$example" .tqr) 测量.tqr"
done
printf '%s\r\n' '# 表头' 'grade=三等' 'observer=张 三' 'recorder=李四' 'weather=晴' \
  'imaging=清晰' 'instrumentNumber=T-2041' 'temperature=18.5' 'staffOne=A 1' \
  'staffTwo=A 2' 'checker=王五' 'sectionNumber=第3测段' 'instrumentModel=DL-07' \
  'sectionDirection=往测' >"$scratch/表头.txt"
header=(--header "$scratch/表头.txt" --date "2024年5月6日")

# Wine gives the whole file system as drive Z:; the Windows program gets
# drive-letter paths with backslashes.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

compared=0
for input in "$inputs"/*.tqr; do
  stem=$(basename "$input" .tqr)
  for format in WK CW XA; do
    linux_out="$scratch/linux/$format"
    windows_out="$scratch/windows 报表/$format"
    mkdir -p "$linux_out" "$windows_out"
    "$linux_build/bin/tarvoreport-cli" --format "$format" "${header[@]}" \
      -o "$linux_out/{name}.xls" "$input" >/dev/null ||
      fail "the Linux tool failed on $stem ($format)"
    output=$(cd "$scratch" && wine_run "$windows_cli" --format "$format" \
      --header "$(windows_path "$scratch/表头.txt")" --date "2024年5月6日" \
      -o "$(windows_path "$windows_out")\\{name}.xls" "$(windows_path "$input")") ||
      fail "tarvoreport-cli.exe failed on $stem ($format): $output"
    grep -qF "报表已写出：$(windows_path "$windows_out")\\$stem" <<<"$output" ||
      fail "tarvoreport-cli.exe did not report its file in Chinese: $output"
    linux_files=$(cd "$linux_out" && ls)
    windows_files=$(cd "$windows_out" && ls)
    [ -n "$linux_files" ] && [ "$linux_files" = "$windows_files" ] ||
      fail "$stem ($format): Linux wrote [$linux_files], Windows wrote [$windows_files]"
    while IFS= read -r name; do
      cmp "$linux_out/$name" "$windows_out/$name" || fail "$format/$name differs"
      compared=$((compared + 1))
    done <<<"$linux_files"
  done
done

# An existing report is refused, with the reason in Chinese and exit status 1.
set +e
output=$(wine_run "$windows_cli" --format WK "${header[@]}" \
  -o "$(windows_path "$scratch/windows 报表/WK")\\{name}.xls" "$(windows_path "$input")" 2>&1)
status=$?
set -e
[ $status -eq 1 ] || fail "an existing report gave exit status $status, not 1: $output"
grep -qF "已存在，未覆盖" <<<"$output" || fail "no Chinese refusal for an existing report: $output"

echo "test-windows: $compared workbooks and ${#templates[@]} templates byte-identical; Windows tests and installer passed"
