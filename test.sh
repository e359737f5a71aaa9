#!/usr/bin/env bash
# Builds Dogwatch twice, as played and with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs the whole test suite on both builds; then builds the browser edition and tests it in a
# headless browser.
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
mkdir -p "$ROOT/build"

configure "$ROOT/build/play" -DCMAKE_BUILD_TYPE=Release -DDOGWATCH_BENCH=ON
cmake --build "$ROOT/build/play" -j "$JOBS"
ctest --test-dir "$ROOT/build/play" --output-on-failure -j "$JOBS"

configure "$ROOT/build/asan" -DCMAKE_BUILD_TYPE=Debug -DDOGWATCH_SANITIZE=ON -DDOGWATCH_BENCH=OFF
cmake --build "$ROOT/build/asan" -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$ROOT/build/asan" --output-on-failure -j "$JOBS"

# The browser edition: built with emscripten and tested in headless Chromium.
"$ROOT/web.sh" test
