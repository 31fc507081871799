#!/usr/bin/env bash
# Regenerates the example measurement files with the project's generator.
# Every file has CR LF line ends (the generator's default).
#   examples/regenerate.sh [path of tarvo-generate] [output folder]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
generate="${1:-$here/../build/bin/tarvo-generate}"
out="${2:-$here}"

# Three runs of ten double-read stations (B1 F1 F2 B2), 8-digit words, 0.01 mm.
"$generate" --seed 2024 --runs 3 --stations 10 --form 8 --unit 8 --order BFFB \
  -o "$out/several-runs.tqr"
# Two runs in the 16-digit form, 0.1 mm, orders BFFB and FBBF alternating.
"$generate" --seed 16 --runs 2 --stations 8 --form 16 --unit 6 --order BFFB/FBBF \
  -o "$out/sixteen-digit.tqr"
# One single-read run with up to two intermediate sights per station, 1 mm.
"$generate" --seed 3 --runs 1 --stations 12 --mode single --intermediates 2 --form 8 --unit 0 \
  -o "$out/intermediate-sights.tqr"
