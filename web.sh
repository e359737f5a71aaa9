#!/usr/bin/env bash
# The browser edition. With no arguments: installs what it needs, builds both editions (with
# threads for a cross-origin isolated page, without them otherwise) and lays the page out in
# build/web.
#   ./web.sh serve [--port N] [--no-isolation]   builds, then serves build/web on localhost
#   ./web.sh test                                builds, then runs the browser tests in headless Chromium
#   ./web.sh bench                               builds, then prints the browser edition's figures
# DOGWATCH_THIRD_PARTY names the folder with the Bullet and Recast/Detour sources (default
# ../shared/third_party beside the checkout).
source "$(dirname "$0")/scripts/common.sh"

web_prepare() {
  ensure_packages "$ROOT/scripts/web-packages.txt"
  if ! command -v node > /dev/null || ! command -v npm > /dev/null; then
    echo "The browser edition's page tools need Node.js (18 or newer) with npm on the PATH."
    exit 1
  fi
  # Debian's emscripten runs its JavaScript optimiser on Debian's acorn.
  export NODE_PATH=/usr/share/nodejs
  local third_party="${DOGWATCH_THIRD_PARTY:-$ROOT/../shared/third_party}"
  if [[ ! -f "$third_party/bullet-3.24/src/btBulletDynamicsAll.cpp" ||
        ! -d "$third_party/recastnavigation-1.5.1+e75adf8/Recast" ]]; then
    echo "The browser edition compiles Bullet 3.24 and Recast/Detour 1.5.1+e75adf8 from source, and"
    echo "'$third_party' does not hold bullet-3.24/ and recastnavigation-1.5.1+e75adf8/."
    echo "Set DOGWATCH_THIRD_PARTY to the folder that does, e.g."
    echo "  DOGWATCH_THIRD_PARTY=/path/to/third_party ./web.sh"
    exit 1
  fi
  THIRD_PARTY="$(cd "$third_party" && pwd)"
  if [[ ! -d "$ROOT/web/node_modules/playwright-core" ]]; then
    (cd "$ROOT/web" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

web_build() {
  mkdir -p "$ROOT/build"
  local threads
  for threads in ON OFF; do
    local dir="$ROOT/build/web-threads-$threads"
    mkdir -p "$dir"
    emcmake cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DDOGWATCH_WEB_THREADS="$threads" -DDOGWATCH_THIRD_PARTY="$THIRD_PARTY" > "$dir.configure.log" 2>&1 || {
      cat "$dir.configure.log"
      return 1
    }
    # The edition without threads also builds the browser's own test programs (tests/web).
    cmake --build "$dir" -j "$JOBS"
  done
  local out="$ROOT/build/web"
  mkdir -p "$out"
  cp "$ROOT"/build/web-threads-OFF/dogwatch.{js,wasm,data} "$out/"
  cp "$ROOT"/build/web-threads-ON/dogwatch-mt.{js,wasm,worker.js,data} "$out/"
  node "$ROOT/web/page/build.mjs" "$out"
  echo "The browser edition is in $out"
}

web_prepare
web_build
case "${1:-}" in
  "") ;;
  serve) shift; exec node "$ROOT/web/serve.mjs" "$ROOT/build/web" "$@" ;;
  test)
    shift
    tests="$ROOT/build/web-threads-OFF/web-tests"
    node "$tests/web_font_tests.js"
    node "$tests/web_audio_tests.js"
    FAKE_WEB_AUDIO=1 node "$tests/web_audio_tests.js"
    bash "$ROOT/tests/engine/store/browser/storage_in_node.sh"
    exec node "$ROOT/web/tests/run.mjs" "$ROOT/build/web" "$@" ;;
  bench) shift; exec node "$ROOT/web/bench/bench.mjs" "$ROOT/build/web" "$@" ;;
  *) echo "usage: ./web.sh [serve [--port N] [--no-isolation] | test | bench]"; exit 2 ;;
esac
