#!/usr/bin/env bash
# The browser's profile store through its real JavaScript (BrowserPageStorage), under node with a
# stand-in localStorage: a reload keeps the profile byte for byte, a full quota and storage switched
# off give their reasons, a damaged item is kept under a name of its own, a newer one is left alone.
# Needs Debian's emscripten and node (NODE_PATH=/usr/share/nodejs is set for its optimiser).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../../../.." && pwd)"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

store="$ROOT/engine/store"
em++ -std=c++20 -O1 -I"$ROOT" "$HERE/StorageProbe.cpp" "$store/BrowserPageStorage.cpp" "$store/MemoryPageStorage.cpp" \
  "$store/PageProfileBackend.cpp" "$store/ProfileBackend.cpp" "$store/ProfileStore.cpp" "$ROOT/engine/log/Log.cpp" \
  --pre-js "$HERE/stand_in_storage.js" -sSINGLE_FILE=1 -o "$WORK/probe.js"

failures=0
# expect CASE OUTPUT TEXT: OUTPUT must hold the line TEXT.
expect() {
  if ! grep -qxF -- "$3" <<<"$2"; then
    echo "FAIL ($1): no line \"$3\" in:"; sed 's/^/  /' <<<"$2"; failures=$((failures + 1))
  fi
}
probe() { STORE_FILE="$WORK/$1.json" "${@:2}" node "$WORK/probe.js" 2>&1; }
item() { node -e 'const i = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")); for (const k of Object.keys(i).sort()) console.log(k + " = " + JSON.stringify(i[k]));' "$WORK/$1.json"; }

probe reload env >/dev/null
out="$(probe reload env)"
expect reload "$out" "Gold 5"
expect reload "$out" "Name as written"
expect reload "$out" "unsaved 0"

out="$(probe reload env STORE_QUOTA=40)"
expect quota "$out" "notice the browser's storage for this game is full"
expect quota "$out" "unsaved 2"
expect quota "$(probe reload env)" "Gold 10"  # the failed commit left the item as it was

out="$(probe reload env STORE_MODE=off)"
expect off "$out" "error Could not open the profile store \"dogwatch.profile\" in the browser's local storage: the browser's storage cannot be used (SecurityError: The operation is insecure.)."

printf '%s' '{"dogwatch.profile": "garbage \u00e9"}' > "$WORK/damaged.json"
out="$(probe damaged env)"
expect damaged "$out" "Gold -1"
grep -q 'was damaged' <<<"$out" || { echo "FAIL (damaged): no log line in: $out"; failures=$((failures + 1)); }
grep -qx 'dogwatch.profile.damaged-[0-9]\{8\}-[0-9]\{6\} = "garbage é"' <<<"$(item damaged)" ||
  { echo "FAIL (damaged): the copy is missing or changed:"; item damaged; failures=$((failures + 1)); }

printf '%s' '{"dogwatch.profile": "dogwatch profile 9\nend\n"}' > "$WORK/newer.json"
before="$(item newer)"
out="$(probe newer env)"
expect newer "$out" "error Could not open the profile store \"dogwatch.profile\" in the browser's local storage: it was written by a newer version of the game (profile format 9; this version of the game reads up to 1); it was left as it is."
[[ "$(item newer)" == "$before" ]] || { echo "FAIL (newer): the item changed"; failures=$((failures + 1)); }

[[ $failures -eq 0 ]] && echo "browser profile store: all cases passed"
exit $((failures > 0))
