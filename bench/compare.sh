#!/usr/bin/env bash
# Runs every benchmark program of a build and prints each figure's median beside the accepted
# baseline (bench/baseline.txt) and its goal, as ratios: below 1 is faster than the baseline, and
# within the goal.
#
#   bench/compare.sh [--accept] [--render] [--memory] [--build DIR] [--repetitions N] [--filter REGEX]
#
#   --accept        write this run's medians into bench/baseline.txt (keeping the goals)
#   --render        also run the renderer's benchmark (needs a display; Xvfb is started for it)
#   --memory        also the game's peak memory in a window through a whole mission (bench/peak.sh:
#                   about two minutes a window size, one run each)
#   --build DIR     the build folder (default build/play, made by ./test.sh)
#   --repetitions N runs of each benchmark; the median is kept (default 5)
#   --filter REGEX  only benchmarks whose names match
#
# A goal is a figure in the baseline's unit, or =NAME/K: the median of benchmark NAME of the same
# run divided by K (the game's crowd against the bare library's, say); - for none.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BASELINE="$ROOT/bench/baseline.txt"
BUILD="$ROOT/build/play"
REPS=5
FILTER="."
ACCEPT=0
RENDER=0
MEMORY=0
while [[ $# -gt 0 ]]; do
  case "$1" in
    --accept) ACCEPT=1 ;;
    --render) RENDER=1 ;;
    --memory) MEMORY=1 ;;
    --build) BUILD="$2"; shift ;;
    --repetitions) REPS="$2"; shift ;;
    --filter) FILTER="$2"; shift ;;
    *) echo "unknown option '$1'; see the top of $0" >&2; exit 2 ;;
  esac
  shift
done
[[ "$REPS" =~ ^[1-9][0-9]*$ ]] || { echo "--repetitions wants a whole number above 0, not '$REPS'" >&2; exit 2; }
[[ -d "$BUILD/bench" ]] || { echo "no benchmarks in $BUILD (build them with ./test.sh first)" >&2; exit 2; }

results="$(mktemp)"
trap 'rm -f "$results" "$results.new"' EXIT

# Every program, the renderer's only on request.
mapfile -t programs < <(find "$BUILD/bench" -maxdepth 2 -type f -name 'bench_*' -perm -u+x | sort)
for program in "${programs[@]}"; do
  name="$(basename "$program")"
  runner=()
  if [[ "$name" == bench_render ]]; then
    [[ "$RENDER" == 1 ]] || continue
    runner=(sh "$ROOT/tests/engine/render/with_display.sh")
  fi
  echo "running $name" >&2
  # Console rows: NAME_median  TIME UNIT  CPU UNIT  ITERATIONS  counters...
  "${runner[@]}" "$program" --benchmark_filter="$FILTER" --benchmark_repetitions="$REPS" \
    --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
    awk -v reps="$REPS" '$1 ~ /^BM_/ && ($1 ~ /_median$/ || (reps == 1 && $1 !~ /_(mean|stddev|cv)$/)) {
      n = $1; sub(/_median$/, "", n); sub(/\/(real|manual)_time/, "", n); sub(/\/iterations:[0-9]+/, "", n); sub(/\/min_time:[0-9.]+/, "", n); sub(/\/repeats:[0-9]+/, "", n)
      print n, $2, $3 }' >> "$results" || echo "  $name failed; its figures are missing" >&2
done

if [[ "$MEMORY" == 1 ]]; then
  echo "running peak.sh" >&2
  "$ROOT/bench/peak.sh" --build "$BUILD" | awk -v f="$FILTER" '$1 ~ f' >> "$results" ||
    echo "  peak.sh failed; its figures are missing" >&2
fi

# name median unit, from this run; baseline rows: name median unit goal
awk -v accept="$ACCEPT" -v out="$results.new" -v results="$results" '
  function fmt(v) { return v == "" ? "-" : sprintf("%.4g", v) }
  function scale(unit) { return unit == "ns" ? 1e-3 : unit == "us" ? 1 : unit == "ms" ? 1e3 : unit == "s" ? 1e6 : unit == "MiB" ? 1 : 0 }
  BEGIN {
    while ((getline line < results) > 0) {
      split(line, f, " ")
      now[f[1]] = f[2]; nowUnit[f[1]] = f[3]; order[++count] = f[1]
    }
  }
  /^#/ || NF == 0 { header = header $0 "\n"; next }
  { base[$1] = $2; baseUnit[$1] = $3; goal[$1] = $4; inBase[$1] = 1; known[++known_count] = $1 }
  END {
    printf "%-34s %12s %12s %8s %14s %8s\n", "benchmark", "median", "baseline", "ratio", "goal", "ratio"
    for (i = 1; i <= count; ++i) {
      n = order[i]
      unit = baseUnit[n] != "" ? baseUnit[n] : nowUnit[n]
      v = now[n] * scale(nowUnit[n]) / scale(unit)
      b = base[n]; g = goal[n]; gv = ""
      if (g ~ /^=/) {
        # =NAME/K: the other benchmark of this run, divided by K
        k = g; sub(/.*\//, "", k); other = substr(g, 2); sub(/\/[^\/]*$/, "", other)
        if (other in now && k > 0) gv = now[other] * scale(nowUnit[other]) / scale(unit) / k
      } else if (g != "" && g != "-") {
        gv = g + 0
      }
      ratio = "-"; goalText = "-"; goalRatio = "-"
      if (b > 0) ratio = sprintf("%.2f", v / b)
      if (gv != "") goalText = fmt(gv) " " unit
      if (gv > 0) goalRatio = sprintf("%.2f", v / gv)
      printf "%-34s %9s %-2s %9s %-2s %8s %14s %8s\n", n, fmt(v), unit, fmt(b), unit, ratio, goalText, goalRatio
      seen[n] = 1
      accepted[n] = sprintf("%-34s %10.4g %-3s %s", n, v, unit, g == "" ? "-" : g)
    }
    for (i = 1; i <= known_count; ++i) if (!(known[i] in seen)) {
      n = known[i]
      accepted[n] = sprintf("%-34s %10s %-3s %s", n, base[n], baseUnit[n], goal[n])
      printf "%-34s %12s %9s %-2s (not run)\n", n, "-", base[n], baseUnit[n]
    }
    if (accept) {
      printf "%s", header > out
      for (i = 1; i <= known_count; ++i) print accepted[known[i]] > out
      for (i = 1; i <= count; ++i) if (!(order[i] in inBase)) print accepted[order[i]] > out
    }
  }' "$BASELINE"

if [[ "$ACCEPT" == 1 ]]; then
  mv "$results.new" "$BASELINE"
  echo "baseline written to $BASELINE" >&2
fi
