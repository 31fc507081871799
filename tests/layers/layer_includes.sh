#!/usr/bin/env bash
# The layers point one way: every folder includes only the headers of the
# layers below it (and its own). A report layout knows no other layout, the
# engine knows no report, and only the desktop program knows wxWidgets.
# Usage: layer_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# folder: the header groups it may include ("reports" is reports/common's
# headers, "reports/*" any layout's). The front ends reach the layouts only
# through the command.
declare -A allowed=(
  [platform]="platform"
  [intake]="intake"
  [checks]="checks intake"
  [sheet]="sheet platform"
  [reports/common]="reports checks intake sheet platform"
  [reports/record_book]="reports/record_book reports checks intake sheet platform"
  [reports/cw]="reports/cw reports checks intake sheet platform"
  [reports/format3]="reports/format3 reports checks intake sheet platform"
  [command]="command reports/* reports checks intake sheet platform"
  [templates]="reports/* reports sheet platform"
  [tools]="tools intake platform"
  [cli]="cli command reports checks intake sheet platform"
  [header]="header reports platform"
  [app]="app header command reports checks intake sheet platform"
)

# The header group of an include path: tarvo/reports/cw/x.h -> reports/cw,
# tarvo/reports/x.h -> reports, tarvo/sheet/x.h -> sheet.
group_of() {
  local path=${1#tarvo/}
  if [[ $path == reports/*/* ]]; then
    path=${path#reports/}
    echo "reports/${path%%/*}"
  else
    echo "${path%%/*}"
  fi
}

status=0
for folder in "${!allowed[@]}"; do
  [[ -d $folder ]] || { echo "missing folder: $folder"; status=1; continue; }
  while IFS=: read -r file _ include; do
    path=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$include")
    group=$(group_of "$path")
    ok=0
    for pattern in ${allowed[$folder]}; do
      # shellcheck disable=SC2053  # the pattern is a glob on purpose
      if [[ $group == $pattern ]]; then ok=1; fi
    done
    if ((!ok)); then
      echo "$file includes $path: $folder may not use $group"
      status=1
    fi
  done < <(grep -rnE '^#include "tarvo/' --include='*.cpp' --include='*.h' "$folder" || true)
done

# wxWidgets only in the desktop program and its header dialog.
if found=$(grep -rlE '^#include <wx/' --include='*.cpp' --include='*.h' \
             platform intake checks sheet reports command templates tools cli); then
  echo "wxWidgets outside app/ and header/:"
  echo "$found"
  status=1
fi

exit $status
