#!/usr/bin/env bash
# Builds a static wxWidgets for Windows (wxMSW) with the project's MinGW-w64
# compilers from Debian's own wxwidgets3.2 source package, and prints the
# folder it is installed in (give it to CMake as TARVO_WXMSW_PREFIX).
#
#   bash scripts/build-wxmsw.sh [--print-prefix]
#
# The build is kept in a cache outside the clone,
# ${TARVO_WXMSW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvoreport}/wxmsw-<key>,
# the key being a hash of this script, the compiler's version and the Debian
# version of wxWidgets: a change to any of them builds anew, and a run with
# no cache builds it. Two runs at once wait for each other (flock).
#
# The sources are fetched with `apt-get source` through a deb-src entry made
# from the machine's own Debian sources file. The entry and the package lists
# it brings live in a private apt configuration in a temporary folder, so the
# system's sources and lists are never touched (no root needed); the folder
# is removed at the end, also on failure. --print-prefix only prints the
# folder the current key would use.
set -euo pipefail
script_dir=$(cd "$(dirname "$0")" && pwd)
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
jobs=${TARVO_JOBS:-$(nproc)}

fail() {
  echo "build-wxmsw: $*" >&2
  exit 1
}

command -v "$cxx" >/dev/null || fail "$cxx is missing (bash scripts/install-deps.sh installs it)"
# The Debian version the sources are taken at: the one of the build
# machine's own wxWidgets, so that a cached build stays valid until it moves.
wx_version=$(dpkg-query -W -f='${Version}' libwxgtk3.2-dev 2>/dev/null || true)
[ -n "$wx_version" ] ||
  wx_version=$(apt-cache show --no-all-versions libwxgtk3.2-dev 2>/dev/null | sed -n 's/^Version: //p')
[ -n "$wx_version" ] || fail "no Debian version of wxWidgets 3.2 known (libwxgtk3.2-dev)"

key=$({
  cat "$0"
  "$cxx" --version | head -n 1
  echo "$wx_version"
} | sha256sum | cut -c 1-16)
cache_root=${TARVO_WXMSW_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarvoreport}
prefix="$cache_root/wxmsw-$key"
if [ "${1:-}" = --print-prefix ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache_root"
exec 9>"$prefix.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-wxmsw.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$(date +%s)

# A deb-src entry for every deb entry of the machine's sources, in a private
# apt configuration (nothing is written into /etc/apt or /var/lib/apt).
apt_conf=("-o" "Dir::Etc::sourcelist=$work/apt/sources.list"
  "-o" "Dir::Etc::sourceparts=$work/apt/sources.list.d"
  "-o" "Dir::State::Lists=$work/apt/lists"
  "-o" "Dir::Cache::pkgcache=" "-o" "Dir::Cache::srcpkgcache="
  "-o" "APT::Get::List-Cleanup=0")
mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d"
: >"$work/apt/sources.list"
found=0
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  # deb822 stanzas: the ones of type deb, as deb-src.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /(^|\n)Types:[^\n]*deb([ \n]|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
    "$sources" >"$work/apt/sources.list.d/$(basename "$sources")"
  [ -s "$work/apt/sources.list.d/$(basename "$sources")" ] && found=1
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$work/apt/sources.list"
done
[ -s "$work/apt/sources.list" ] && found=1
[ "$found" = 1 ] || fail "no Debian package sources on this machine to take a deb-src entry from"

echo "build-wxmsw: fetching wxwidgets3.2 $wx_version (Debian source package)" >&2
apt-get "${apt_conf[@]}" update -qq >&2 2>"$work/apt-update.log" ||
  fail "apt-get update failed: $(cat "$work/apt-update.log")"
(cd "$work" && apt-get "${apt_conf[@]}" source -qq --download-only "wxwidgets3.2=$wx_version") \
  >&2 2>"$work/apt-source.log" || fail "apt-get source failed: $(cat "$work/apt-source.log")"
dpkg-source -x --no-check "$work"/wxwidgets3.2_*.dsc "$work/src" >/dev/null ||
  fail "dpkg-source could not unpack the sources"

# Static, for 64-bit Windows, with the POSIX-thread compilers the project
# uses. Every feature is off but what the dialogs use: the controls and
# dialogs themselves, the registry and file settings, OLE (needs variant),
# the native file dialog (menus, radio buttons and the tree control), the
# generic date picker (calendar, combo control, popup, spin and list) and
# the progress dialog (gauge).
# Debian's sources carry no zlib, PNG, JPEG, TIFF or expat, which are not
# needed either.
echo "build-wxmsw: configuring" >&2
mkdir -p "$work/build"
(cd "$work/build" && "$work/src/configure" \
  --host=$host --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE 2>/dev/null || echo x86_64-linux-gnu)" \
  CC=$cc CXX=$cxx --prefix="$prefix" \
  --with-msw --disable-shared --disable-debug --disable-all-features \
  --without-libpng --without-libjpeg --without-libtiff --without-zlib --without-expat \
  --without-regex --without-liblzma --without-libcurl --without-opengl --without-nanosvg \
  --without-winhttp \
  --enable-unicode --enable-threads --enable-exceptions --enable-intl --enable-log \
  --enable-longlong --enable-datetime --enable-file --enable-ffile --enable-textfile \
  --enable-textbuf --enable-streams --enable-stdpaths --enable-config --enable-iniconf \
  --enable-regkey --enable-dynlib --enable-dynamicloader --enable-variant --enable-ole \
  --enable-dataobj --enable-geometry --enable-timer --enable-stopwatch --enable-fontmap \
  --enable-fontenum --enable-image --enable-ico_cur --enable-wxdib --enable-uxtheme \
  --enable-ownerdrawn --enable-imaglist --enable-accel --enable-menus --enable-menubar \
  --enable-button --enable-bmpbutton --enable-checkbox --enable-choice --enable-combobox \
  --enable-comboctrl --enable-popupwin --enable-listbox --enable-radiobtn --enable-treectrl \
  --enable-calendar --enable-datepick --enable-spinbtn --enable-spinctrl --enable-statbmp \
  --enable-statbox --enable-statline --enable-stattext --enable-textctrl --enable-tooltips \
  --enable-commondlg --enable-msgdlg --enable-filedlg --enable-progressdlg --enable-gauge --enable-validators \
  --enable-display --enable-mousewheel --enable-caret --enable-uiactionsim) \
  >"$work/configure.log" 2>&1 || {
  tail -n 40 "$work/configure.log" >&2
  fail "configure failed"
}
echo "build-wxmsw: building with $jobs jobs" >&2
make -C "$work/build" -j"$jobs" >"$work/make.log" 2>&1 || {
  grep -m 20 -B 2 -A 6 -i 'error' "$work/make.log" >&2 || tail -n 40 "$work/make.log" >&2
  fail "the build failed"
}
rm -rf "$prefix"
make -C "$work/build" install >"$work/install.log" 2>&1 || {
  tail -n 40 "$work/install.log" >&2
  fail "the install failed"
}
echo "wxwidgets3.2 $wx_version, $("$cxx" --version | head -n 1), built in $(($(date +%s) - started)) s" \
  >"$prefix/.complete"
echo "build-wxmsw: $(cat "$prefix/.complete")" >&2
echo "$prefix"
