#!/usr/bin/env bash
# Guard on the bytes of the reports: converts the bundled examples, the
# measurement corpus of the fuzz targets, a generated set (every word form,
# unit, reading order, single reads, extra lines, line ends) and damaged
# copies of a generated file with every layout and several grades, and
# compares the SHA-256 of every workbook written, and every exit status, with
# workbooks.sha256 beside this script. Work on the code must leave them alone.
#
#   workbook_guard.sh BIN_DIR SOURCE_DIR [--update]
#
# --update writes the manifest afresh (only for a change meant to alter the
# reports; say why in the commit).
set -euo pipefail
bin=$1
src=$2
update=${3:-}
manifest="$src/tests/guard/workbooks.sha256"

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-guard.XXXXXX")
trap 'rm -rf "$work"' EXIT
inputs="$work/inputs"
mkdir -p "$inputs"

cp "$src"/examples/*.tqr "$inputs/"
for f in "$src"/tests/fuzz/corpus/measurement/*.tqr; do
  cp "$f" "$inputs/corpus-$(basename "$f")"
done

gen() {
  local name=$1
  shift
  "$bin/tarvo-generate" "$@" -o "$inputs/$name.tqr"
}
gen g8-bbff --seed 11 --runs 2 --stations 25 --form 8 --unit 8 --order BBFF
gen g16-mm --seed 12 --runs 3 --stations 9 --form 16 --unit 0 --order BFFB/FBBF
gen single-lf --seed 13 --runs 2 --stations 14 --mode single --intermediates 3 --unit 6 --line-end lf
gen extras-cr --seed 14 --runs 2 --stations 30 --extra-374 0.3 --extra-505 0.3 --extra-515 0.3 \
  --line-end cr
gen long-run --seed 15 --runs 1 --stations 400 --form 16 --unit 8
gen one-station --seed 16 --runs 1 --stations 1
gen fbbf --seed 17 --runs 2 --stations 11 --order FBBF --unit 6

# Damaged copies of one generated file, each damage at fixed lines: lines
# lost, lines doubled, signs turned, words cut short, stray markers, blank and
# garbage lines, a missing line end at the close.
gen base --seed 18 --runs 3 --stations 12 --extra-505 0.2
damage() {
  local name=$1 program=$2
  awk "$program" "$inputs/base.tqr" >"$inputs/$name.tqr"
}
damage lost-lines 'NR % 7 != 3'
damage doubled-lines '{ print } NR % 9 == 4 { print }'
damage turned-signs 'NR % 5 == 2 { sub(/\+/, "-") } { print }'
damage cut-words 'NR % 6 == 1 && NF > 2 { $2 = substr($2, 1, 9) } { print }'
damage stray-markers 'NR % 17 == 8 { print "110999+?......2 \r" } { print }'
damage garbage-lines 'NR % 11 == 5 { print ""; print "x y z 32...8+abc 331.08++1\r" } { print }'
awk 'NR > 1 { printf "\n" } { printf "%s", $0 }' "$inputs/base.tqr" >"$inputs/no-final-end.tqr"
rm "$inputs/base.tqr"

header=(--observer 张三 --recorder 李四 --weather 晴 --imaging 清晰 --instrument-number 123456
  --temperature 21 --staff-one 1001 --staff-two 1002 --checker 王五 --date 2026年1月5日
  --section-number BM1-BM2 --instrument-model DL-01 --section-direction 往测)

result="$work/result.sha256"
: >"$result"
for input in "$inputs"/*.tqr; do
  name=$(basename "$input" .tqr)
  for format in WK CW XA; do
    for grade in 一等 二等 三等 四等 等外; do
      # Formats 2 and 3 use the grade only as a header text.
      if [ "$format" != WK ] && [ "$grade" != 二等 ] && [ "$grade" != 四等 ]; then continue; fi
      out="$work/out/$name/$format-$grade"
      mkdir -p "$out"
      status=0
      "$bin/tarvoreport-cli" --format "$format" --grade "$grade" "${header[@]}" -o "$out" "$input" \
        >/dev/null 2>&1 || status=$?
      echo "status $name/$format-$grade $status" >>"$result"
      (cd "$work/out" && find "$name/$format-$grade" -type f -name '*.xls' | LC_ALL=C sort |
        while read -r file; do sha256sum "$file"; done) >>"$result"
    done
  done
done

if [ "$update" = --update ]; then
  cp "$result" "$manifest"
  echo "workbook_guard: wrote $(grep -vc '^status' "$manifest") workbook sums to $manifest"
  exit 0
fi
if ! diff -u "$manifest" "$result"; then
  echo "workbook_guard: the workbooks differ from the recorded ones (lines above: - recorded, + now)" >&2
  exit 1
fi
echo "workbook_guard: $(grep -vc '^status' "$result") workbooks as recorded"
