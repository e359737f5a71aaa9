#!/usr/bin/env bash
# Runs one console script headless on a fresh profile and compares its answers with the expected
# ones (`log` lines are left out of the comparison). A script's first lines may hold
# `# args: ...` (extra program options) and `# exit: N` (the expected exit status, 0 by default).
set -uo pipefail
bin="$1"
script="$2"
expected="${script%.script}.expected"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

args=$(sed -n 's/^# args: //p' "$script" | head -n 1)
want_status=$(sed -n 's/^# exit: //p' "$script" | head -n 1)
want_status="${want_status:-0}"

# shellcheck disable=SC2086
"$bin" --headless --profile "$work/profile.db" $args --script "$script" > "$work/out.txt" 2> "$work/err.txt"
status=$?
grep -v '^log ' "$work/out.txt" > "$work/answers.txt"
if ! diff -u "$expected" "$work/answers.txt"; then
  echo "--- stderr:"; cat "$work/err.txt"
  exit 1
fi
if [[ "$status" != "$want_status" ]]; then
  echo "exit status $status, expected $want_status"; cat "$work/err.txt"
  exit 1
fi
