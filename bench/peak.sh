#!/usr/bin/env bash
# The game's peak resident memory in a window, as a returning player meets it: a profile that has
# played before (its navmesh and the renderer's linked programs kept beside it), the board, then
# the first mission left to run for SECONDS (by default the whole of it: nobody taps, the time runs
# out), in a window of each size under a private X server. One row a size, the median of RUNS runs,
# in bench/compare.sh's form:
#   WindowedPeak/1280x720 119.8 MiB
# The figure is the kernel's high-water mark of the game's process (what `getrusage` reports).
#   bench/peak.sh [--build DIR] [--seconds S] [--runs N] [SIZE ...]   sizes as WIDTHxHEIGHT;
#                                                                     1280x720 2560x1440 by default
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/play"
SECONDS_PLAYED=122
RUNS=1
SIZES=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) BUILD="$2"; shift ;;
    --seconds) SECONDS_PLAYED="$2"; shift ;;
    --runs) RUNS="$2"; shift ;;
    -*) echo "unknown option '$1'; see the top of $0" >&2; exit 2 ;;
    *) SIZES+=("$1") ;;
  esac
  shift
done
[[ ${#SIZES[@]} -eq 0 ]] && SIZES=(1280x720 2560x1440)
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || { echo "--runs wants a whole number above 0, not '$RUNS'" >&2; exit 2; }
[[ "$SECONDS_PLAYED" =~ ^[0-9]+([.][0-9]+)?$ ]] || { echo "--seconds wants a number, not '$SECONDS_PLAYED'" >&2; exit 2; }
GAME="$BUILD/dogwatch"
[[ -x "$GAME" ]] || { echo "no game at $GAME (build it with ./test.sh first)" >&2; exit 2; }
command -v python3 > /dev/null || { echo "python3 is needed to read the peak" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
profile="$scratch/profile.db"
cat > "$scratch/before.script" <<'EOF'
pref FirstCheck = "No"
pref ChoiceDog = 1
wait 1.6
tap M1StartBtn
wait 12
scene
EOF
cat > "$scratch/mission.script" <<EOF
wait 1.6
tap M1StartBtn
frames 3
scene
wait $SECONDS_PLAYED
EOF
# Once without a window: the first "Play" bakes the navmesh and keeps it for the runs measured.
first="$("$GAME" --headless --seed 11 --profile "$profile" --script "$scratch/before.script" 2>&1)" || true
if ! grep -q "^scene Play" <<< "$first"; then
  echo "the first mission did not load headless; no figures" >&2
  exit 1
fi

window() {  # SIZE SCRIPT: the game in a window under a private X server, with its peak
  XVFB_SCREEN=2560x1600x24 sh "$ROOT/tests/engine/render/with_display.sh" python3 -c '
import resource, subprocess, sys
r = subprocess.run(sys.argv[1:], capture_output=True, text=True)
sys.stdout.write(r.stdout)
print("peak_kib", resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
' "$GAME" --window "$1" --seed 11 --profile "$scratch/run.db" --script "$2" 2>&1
}
# Once in a window, briefly: the renderer keeps its linked programs beside the profile.
printf 'wait 1\nframes 2\n' > "$scratch/glance.script"
cp "$profile" "$scratch/run.db"
window 640x360 "$scratch/glance.script" > /dev/null || true

for size in "${SIZES[@]}"; do
  [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "not a size: $size (want WIDTHxHEIGHT)" >&2; exit 2; }
  peaks=()
  for ((run = 0; run < RUNS; ++run)); do
    # A copy of the profile a run, so that no run starts from what another saved.
    cp "$profile" "$scratch/run.db"
    out="$(window "$size" "$scratch/mission.script")" || true
    if ! grep -q "^scene Play" <<< "$out"; then
      echo "$size: the mission did not start in a window:" >&2
      grep -E "^error" <<< "$out" >&2 || tail -3 <<< "$out" >&2
      exit 1
    fi
    peaks+=("$(awk '/^peak_kib/ { print $2 }' <<< "$out")")
  done
  median="$(printf '%s\n' "${peaks[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
  awk -v n="WindowedPeak/$size" -v kib="$median" 'BEGIN { printf "%s %.1f MiB\n", n, kib / 1024 }'
done
