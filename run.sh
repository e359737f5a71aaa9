#!/usr/bin/env bash
# Builds Dogwatch and starts it. Any arguments go to the game (try --help).
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
cd "$ROOT"
configure --preset play
cmake --build --preset play --target dogwatch -j "$JOBS"
exec "$ROOT/build/play/dogwatch" "$@"
