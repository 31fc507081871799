#!/usr/bin/env bash
# End-to-end speed of tarvoreport-cli: generates measurement files with
# tarvo-generate, converts each with every layout it is meant for and prints
# wall time and peak memory per conversion beside the floor measured in the
# same run (reading the input and writing, with fsync, files of the output's
# sizes; see floor_us).
#
#   bench/end_to_end.sh [--quick] [--build DIR] [--repeat N] [--keep]
#
# --quick    small inputs, one repetition: a smoke test that every path runs
# --build    build folder holding bin/ (default: build)
# --repeat   repetitions per measurement; the fastest is reported (default 5,
#            3 for inputs over 100,000 lines; 1 with --quick)
# --keep     leave the generated files and reports in the work folder
#
# Columns: wall ms is the fastest run's wall time (whole process), cpu ms its
# user + system time (10 ms steps), us/station the wall time per station, peak MB the
# largest peak resident set size, floor ms and x floor see floor_us.
# The exit status says only whether every conversion succeeded: the figures
# are for reading, never a pass or fail (the machine may be busy).
set -euo pipefail

quick=0
build=build
repeat=""
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --build) build=$2; shift ;;
    --repeat) repeat=$2; shift ;;
    --keep) keep=1 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "end_to_end.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done

bin=$(cd "$build/bin" 2>/dev/null && pwd) || { echo "no $build/bin: build first" >&2; exit 2; }
for tool in tarvo-generate tarvoreport-cli; do
  [ -x "$bin/$tool" ] || { echo "missing $bin/$tool: build first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvo-e2e.XXXXXX")
if [ "$keep" -eq 0 ]; then
  trap 'rm -rf "$work"' EXIT
else
  echo "work folder: $work"
fi

now_ns() { date +%s%N; }

# Runs a command `reps` times; sets best_ms to the fastest wall time (in
# microseconds), cpu_ms to the user + system time of that run (in ms) and
# peak_kb to the largest peak resident set size, from /usr/bin/time -v.
measure() {
  local reps=$1
  shift
  best_ms=""
  cpu_ms=0
  peak_kb=0
  local i start end ms kb cpu
  for ((i = 0; i < reps; i++)); do
    start=$(now_ns)
    if ! /usr/bin/time -v -o "$work/time.txt" "$@" >"$work/out.txt" 2>&1; then
      echo "FAILED: $*" >&2
      cat "$work/out.txt" >&2
      exit 1
    fi
    end=$(now_ns)
    ms=$(((end - start) / 1000))  # microseconds, printed as ms below
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time.txt")
    cpu=$(awk -F': ' '/User time|System time/ { s += $2 } END { printf "%.0f", s * 1000 }' \
      "$work/time.txt")
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then
      best_ms=$ms
      cpu_ms=$cpu
    fi
    if [ "$kb" -gt "$peak_kb" ]; then peak_kb=$kb; fi
  done
}

# The floor for one conversion, timed inside one process so that no process
# start counts: read the input once, then for each output write a file of
# that size (zeros, in 1 MiB pieces), fsync it, rename it over its name and
# fsync the folder, as the program's atomic save does. Fastest of `reps`.
floor_us() {
  local reps=$1 input=$2 sizes=$3
  floor=$(/usr/bin/python3 - "$reps" "$input" "$work" $sizes <<'PY'
import os, sys, time
reps, source, folder, sizes = int(sys.argv[1]), sys.argv[2], sys.argv[3], [int(s) for s in sys.argv[4:]]
piece = bytes(1 << 20)
best = None
for _ in range(reps):
    start = time.perf_counter()
    with open(source, "rb") as f:
        while f.read(1 << 20):
            pass
    for n, size in enumerate(sizes):
        temporary, target = os.path.join(folder, "floor.tmp"), os.path.join(folder, "floor-%d.bin" % n)
        with open(temporary, "wb") as f:
            left = size
            while left > 0:
                left -= f.write(piece[:min(left, len(piece))])
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, target)
        d = os.open(folder, os.O_RDONLY)
        os.fsync(d)
        os.close(d)
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
for n in range(len(sizes)):
    os.remove(os.path.join(folder, "floor-%d.bin" % n))
print(int(best * 1e6))
PY
)
}

ms_text() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }
mb_text() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

if [ "$quick" -eq 1 ]; then
  cases=("typical 3 20 1,2,3" "large 4 300 1,2,3" "scale-100 1 100 1" "scale-400 1 400 1"
    "scale-1600 1 1600 1")
else
  cases=("typical 10 100 1,2,3" "large 20 5000 1,2,3" "scale-1000 1 1000 1"
    "scale-4000 1 4000 1" "scale-16000 1 16000 1")
fi

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
printf '%-12s %-6s %8s %9s %9s %10s %8s %10s %9s %10s %7s\n' \
  case layout stations "input MB" "output MB" "wall ms" "cpu ms" "us/station" "peak MB" \
  "floor ms" "x floor"
for spec in "${cases[@]}"; do
  read -r name runs stations layouts <<<"$spec"
  input="$work/$name.tqr"
  "$bin/tarvo-generate" --runs "$runs" --stations "$stations" -o "$input"
  total=$((runs * stations))
  lines=$(wc -l <"$input")
  reps=${repeat:-$([ "$quick" -eq 1 ] && echo 1 || ([ "$lines" -gt 100000 ] && echo 3 || echo 5))}
  for layout in ${layouts//,/ }; do
    outdir="$work/$name-f$layout"
    rm -rf "$outdir"
    mkdir -p "$outdir"
    measure "$reps" "$bin/tarvoreport-cli" --force --date "2026年1月5日" -f "$layout" \
      -o "$outdir/report.xls" "$input"
    sizes=$(find "$outdir" -name '*.xls' -printf '%s\n')
    outbytes=$(echo "$sizes" | awk '{ s += $1 } END { print s + 0 }')
    floor_us "$reps" "$input" "$sizes"
    printf '%-12s %-6s %8d %9s %9s %10s %8s %10s %9s %10s %7s\n' \
      "$name" "$layout" "$total" "$(mb_text "$(stat -c %s "$input")")" "$(mb_text "$outbytes")" \
      "$(ms_text "$best_ms")" "$cpu_ms" "$(awk -v us="$best_ms" -v n="$total" 'BEGIN { printf "%.2f", us / n }')" \
      "$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1024 }')" "$(ms_text "$floor")" \
      "$(awk -v a="$best_ms" -v b="$floor" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')"
    rm -rf "$outdir"
  done
done
