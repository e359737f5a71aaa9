#!/usr/bin/env bash
# Builds Dogwatch and starts it. Any arguments go to the game (try --help).
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
mkdir -p "$ROOT/build"
configure "$ROOT/build/play" -DCMAKE_BUILD_TYPE=Release -DDOGWATCH_BENCH=OFF
cmake --build "$ROOT/build/play" --target dogwatch -j "$JOBS"
exec "$ROOT/build/play/dogwatch" "$@"
