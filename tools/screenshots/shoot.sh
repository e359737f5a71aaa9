#!/usr/bin/env bash
# Pictures of the menus and a mission at the screen shapes the game is checked at (16:9, 19.5:9
# and 4:3), one folder per size: build/play/screenshots/1280x720/title.png and so on. Each size
# plays tour.script once in a window of its own under a private X server, on a scratch profile,
# with the same seed, so the pictures come out the same on every run. Build first (./test.sh, or
# cmake --build build/play --target dogwatch).
#   tools/screenshots/shoot.sh [SIZE ...]      sizes as WIDTHxHEIGHT; the three shapes by default
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
GAME="${GAME:-$ROOT/build/play/dogwatch}"
OUT="${OUT:-$ROOT/build/play/screenshots}"
SIZES=("$@")
[[ ${#SIZES[@]} -eq 0 ]] && SIZES=(1280x720 1560x720 1024x768)
if [[ ! -x "$GAME" ]]; then
  echo "no game at $GAME: build it first (cmake --build build/play --target dogwatch)" >&2
  exit 2
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
status=0
for size in "${SIZES[@]}"; do
  if [[ ! "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "not a size: $size (want WIDTHxHEIGHT)" >&2
    exit 2
  fi
  dir="$OUT/$size"
  mkdir -p "$dir"
  rm -f "$dir"/*.png
  sed "s|@OUT@|$dir|g" "$ROOT/tools/screenshots/tour.script" > "$scratch/tour-$size.script"
  # A screen large enough for every window; the frame is read back from the game's own target.
  if ! XVFB_SCREEN=2560x1600x24 sh "$ROOT/tests/engine/render/with_display.sh" \
      "$GAME" --window "$size" --profile "$scratch/profile-$size.db" --seed 11 --script "$scratch/tour-$size.script" \
      > "$scratch/answers-$size.txt" 2>&1; then
    echo "$size: the tour did not play through:" >&2
    grep -E "^error|^quit" "$scratch/answers-$size.txt" >&2 || tail -5 "$scratch/answers-$size.txt" >&2
    status=1
  fi
  echo "$size: $(find "$dir" -name '*.png' | wc -l) pictures in $dir" >&2
done
exit $status
