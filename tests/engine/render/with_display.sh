#!/bin/sh
# Runs a program with a display of its own: a private Xvfb server at 1280x720 ($XVFB_SCREEN sets
# another size, as WIDTHxHEIGHTxDEPTH), whose number the server picks itself (so parallel test
# runs do not collide). Without Xvfb it falls back on SDL's
# offscreen driver (EGL with no window system); a program that still gets no window skips.
# Mesa's software rasteriser everywhere, so that frames look the same on every machine.
LIBGL_ALWAYS_SOFTWARE=1
export LIBGL_ALWAYS_SOFTWARE
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "note: Xvfb is not installed (apt-get install xvfb); drawing offscreen instead"
  SDL_VIDEODRIVER=offscreen exec "$@"
fi
dir=$(mktemp -d) || exit 77
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x720x24}" -nolisten tcp 3>"$dir/display" >"$dir/log" 2>&1 &
server=$!
tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 200 ] && kill -0 $server 2>/dev/null; do
  sleep 0.05
  tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
  echo "note: Xvfb did not start; drawing offscreen instead:"
  cat "$dir/log"
  kill $server 2>/dev/null
  rm -rf "$dir"
  SDL_VIDEODRIVER=offscreen exec "$@"
fi
DISPLAY=":$(cat "$dir/display")"
export DISPLAY
"$@"
status=$?
kill $server 2>/dev/null
wait $server 2>/dev/null
rm -rf "$dir"
exit $status
