#!/usr/bin/env bash
# Makes the .deb of a finished build with cpack, checks what it declares and
# holds, unpacks it into a temporary root as dpkg would install it, and runs
# the packaged tarvoreport-cli from another folder: it must find the packaged
# templates and write the same workbooks as the build's own program.
#   deb_package_test.sh BUILD_DIR EXAMPLES_DIR WITH_GUI(0|1)
set -euo pipefail
build=$1
examples=$2
with_gui=$3

fail() {
  echo "deb package: $*" >&2
  exit 1
}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
  fail "cpack failed: $(cat "$scratch/cpack.log")"
shopt -s nullglob
debs=("$scratch"/package/tarvoreport_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "cpack made ${#debs[@]} packages named tarvoreport_*.deb"
deb=${debs[0]}

# Declared: the dependencies found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libc6 (>=' <<<"$depends" || fail "Depends lacks libc6: $depends"
grep -q 'libstdc++6 (>=' <<<"$depends" || fail "Depends lacks libstdc++6: $depends"
if [ "$with_gui" = 1 ]; then
  grep -q 'libwxgtk3\.2' <<<"$depends" || fail "Depends lacks wxWidgets: $depends"
fi
# apt accepts the file with what the machine has (a simulation: nothing changes).
if command -v apt-get >/dev/null; then
  apt-get -s -q install "$deb" 2>&1 | grep -q '^Inst tarvoreport ' ||
    fail "apt would not install the package: $(apt-get -s -q install "$deb" 2>&1 | tail -5)"
fi

# Held: the programs, the templates in the data folder, desktop file and icon.
root="$scratch/安装 根"
dpkg -x "$deb" "$root"
expected=(usr/bin/tarvoreport-cli
  "usr/share/tarvoreport/报表格式1(WK).xls"
  "usr/share/tarvoreport/报表格式2(CW).xls"
  "usr/share/tarvoreport/报表格式3(XA).xls")
if [ "$with_gui" = 1 ]; then
  expected+=(usr/bin/tarvoreport usr/share/applications/tarvoreport.desktop
    usr/share/icons/hicolor/64x64/apps/tarvoreport.png usr/share/mime/packages/tarvoreport.xml)
fi
for file in "${expected[@]}"; do
  [ -f "$root/$file" ] || fail "the package lacks /$file"
done
for template in "$root"/usr/share/tarvoreport/*.xls; do
  cmp -s "$template" "$build/bin/$(basename "$template")" ||
    fail "the packaged $(basename "$template") is not the build's"
done
if [ "$with_gui" = 1 ]; then
  grep -q '^Exec=tarvoreport %f$' "$root/usr/share/applications/tarvoreport.desktop" ||
    fail "the desktop file does not start tarvoreport with the chosen file"
  # The desktop offers the program for measurement files: the type the
  # desktop file declares is the one the package's type list defines.
  grep -q '^MimeType=application/x-tarvo-tqr;$' "$root/usr/share/applications/tarvoreport.desktop" ||
    fail "the desktop file declares no measurement file type"
  grep -q '<mime-type type="application/x-tarvo-tqr">' "$root/usr/share/mime/packages/tarvoreport.xml" &&
    grep -q '<glob pattern="\*.tqr"/>' "$root/usr/share/mime/packages/tarvoreport.xml" ||
    fail "the package's type list does not define the measurement files"
fi
if dpkg-deb -c "$deb" | grep -Eq 'tarvo-(generate|runs|make-templates|make-icon)|_test'; then
  fail "the package holds build or test programs: $(dpkg-deb -c "$deb" | grep -E 'tarvo-|_test')"
fi

# Run from another folder: the packaged program finds the packaged templates
# beside its own tree and writes what the build's program writes.
mkdir -p "$scratch/elsewhere"
cd "$scratch/elsewhere"
for format in WK CW XA; do
  for program in "$root/usr/bin/tarvoreport-cli" "$build/bin/tarvoreport-cli"; do
    out="$scratch/out/$format/$( [ "$program" = "$build/bin/tarvoreport-cli" ] && echo build || echo package)"
    mkdir -p "$out"
    "$program" --format "$format" --observer 张三 --date 2024年5月6日 \
      -o "$out/{name}.xls" "$examples/several-runs.tqr" >/dev/null ||
      fail "$program failed for $format"
  done
  built=$(cd "$scratch/out/$format/build" && ls)
  [ -n "$built" ] && [ "$built" = "$(cd "$scratch/out/$format/package" && ls)" ] ||
    fail "$format: the packaged program wrote other files"
  while IFS= read -r name; do
    cmp -s "$scratch/out/$format/build/$name" "$scratch/out/$format/package/$name" ||
      fail "$format/$name differs between the packaged and the built program"
  done <<<"$built"
done
echo "deb package: $(basename "$deb") declares its dependencies, holds its files and runs from a temporary root"
