#!/usr/bin/env bash
# The fuzzer is deterministic by seed (two runs print the same figures but for the time taken),
# and the scripts it leaves replay in the program itself without a crash.
set -uo pipefail
fuzz="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/a" "$work/b"
"$fuzz" --seed 9 --frames 2500 --out "$work/a" --keep | sed 's/, [0-9.]* s, [0-9]* frames\/s//' > "$work/a.txt" || exit 1
"$fuzz" --seed 9 --frames 2500 --out "$work/b" | sed 's/, [0-9.]* s, [0-9]* frames\/s//' > "$work/b.txt" || exit 1
diff -u "$work/a.txt" "$work/b.txt" || { echo "the same seed gave another run"; exit 1; }
[[ -z "$(ls "$work/b")" ]] || { echo "a passing run left files behind:"; ls "$work/b"; exit 1; }
count=0
for script in "$work"/a/*.script; do
  count=$((count + 1))
  args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
  # shellcheck disable=SC2086
  "$game" --headless --profile "$work/replay.db" $args --script "$script" > /dev/null 2> "$work/err.txt"
  status=$?
  rm -f "$work/replay.db"
  # 0, 1 (a random line answered an error) and 4 (the round quit) are all fine; a crash is not.
  if [[ "$status" != 0 && "$status" != 1 && "$status" != 4 ]]; then
    echo "replaying $(basename "$script") exited $status"; tail -5 "$work/err.txt"; exit 1
  fi
done
[[ "$count" -gt 0 ]] || { echo "no reproducer was written"; exit 1; }
cat "$work/a.txt"
