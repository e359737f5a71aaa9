#!/usr/bin/env bash
# Builds Dogwatch twice, as played and with AddressSanitizer and UndefinedBehaviorSanitizer, both
# with the game's warnings as errors, and runs the whole test suite on both builds; then builds the
# browser edition and tests it in a headless browser. The builds are CMakePresets.json's: ci (the
# play build in build/play, warnings as errors) and asan (build/asan).
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
cd "$ROOT"

configure --preset ci
cmake --build --preset ci -j "$JOBS"
ctest --preset ci -j "$JOBS"

configure --preset asan -DDOGWATCH_WERROR=ON
cmake --build --preset asan -j "$JOBS"
ctest --preset asan -j "$JOBS"

# The browser edition: built with emscripten and tested in headless Chromium.
"$ROOT/web.sh" test
