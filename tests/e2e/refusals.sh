#!/usr/bin/env bash
# Runs the program where it must refuse to start: each case exits 2 with a message on standard
# error that names what to do, and leaves nothing behind in the folder it was started from.
set -uo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir scripts
: > empty.script
failed=0

# expect WANTED_TEXT COMMAND...
expect() {
  local wanted="$1"
  shift
  "$@" > out.txt 2> err.txt
  local status=$?
  if [[ "$status" != 2 ]] || ! grep -q -- "$wanted" err.txt; then
    echo "FAIL: $* -> exit $status, stderr:"; cat err.txt
    failed=1
  fi
}

expect "is a folder" "$bin" --headless --profile "$work/p.db" --script scripts
expect "--profile" env -u HOME -u XDG_DATA_HOME "$bin" --headless --script empty.script
expect "--profile" env -u XDG_DATA_HOME HOME=relative/home "$bin" --headless --script empty.script
if [[ -e .local || -e relative ]]; then
  echo "FAIL: a profile was made in the current folder"; failed=1
fi
exit "$failed"
