#!/usr/bin/env bash
# The reports of the command-line tool do not depend on the user's locale:
# the examples and a generated set, converted in every layout under the
# decimal-comma locales de_DE.UTF-8 and fr_FR.UTF-8 (scripts/install-deps.sh
# generates them), must equal byte for byte what the "C" locale gives. The
# generator's files and truth tables must not change either.
#
#   locale_reports.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$1
src=$2
locales=(de_DE.UTF-8 fr_FR.UTF-8)

for l in "${locales[@]}"; do
  if ! locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}"; then
    echo "locale_reports: the locale $l is not installed (bash scripts/install-deps.sh generates it)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-locale.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Everything made under one locale goes to $work/<locale>.
make_all() {
  local where="$work/$1"
  mkdir -p "$where/inputs"
  cp "$src"/examples/*.tqr "$where/inputs/"
  "$bin/tarvo-generate" --seed 21 --runs 2 --stations 14 --unit 6 -o "$where/inputs/g6.tqr"
  "$bin/tarvo-generate" --seed 22 --runs 2 --stations 9 --form 16 --unit 8 \
    --truth "$where/g16-truth.tsv" -o "$where/inputs/g16.tqr"
  local input name format grade
  for input in "$where"/inputs/*.tqr; do
    name=$(basename "$input" .tqr)
    for format in WK CW XA; do
      # 三等 rounds distances and readings in Format 1.
      for grade in 二等 三等; do
        mkdir -p "$where/out/$name-$format-$grade"
        "$bin/tarvoreport-cli" --format "$format" --grade "$grade" --temperature 21.5 \
          --date 2026年1月5日 -o "$where/out/$name-$format-$grade" "$input" >/dev/null
      done
    done
  done
}

LC_ALL=C make_all C
count=$(find "$work/C/out" -name '*.xls' | wc -l)
[ "$count" -gt 0 ] || { echo "locale_reports: no workbook written" >&2; exit 1; }
for l in "${locales[@]}"; do
  LC_ALL=$l LANG=$l make_all "$l"
  if ! diff -r "$work/C" "$work/$l" >/dev/null; then
    echo "locale_reports: under $l these files differ from the C locale's:" >&2
    diff -rq "$work/C" "$work/$l" >&2 || true
    exit 1
  fi
done
echo "locale_reports: $count workbooks, the same under ${locales[*]} as under C"
