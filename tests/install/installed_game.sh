#!/usr/bin/env bash
# Installs the build into a scratch prefix, checks the layout, and plays a few frames of the
# installed game headless: it must find its installed settings, not the source tree's.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; exit 1; }
rm -f "$prefix.log"
for f in bin/dogwatch share/dogwatch/dogwatch.ini share/applications/org.dogwatch.Dogwatch.desktop \
         share/icons/hicolor/scalable/apps/org.dogwatch.Dogwatch.svg share/metainfo/org.dogwatch.Dogwatch.metainfo.xml; do
  [[ -f "$prefix/$f" ]] || { echo "missing after install: $f"; exit 1; }
done

# A game id of its own shows that the installed file is the one read.
echo "game_id = 42" > "$prefix/share/dogwatch/dogwatch.ini"
printf 'frames 2\nscene\nads calls\n' > "$prefix/script"
out="$(cd "$prefix" && XDG_CONFIG_HOME="$prefix/config" DOGWATCH_SETTINGS= \
       "$prefix/bin/dogwatch" --headless --profile "$prefix/profile.db" --script "$prefix/script" 2>"$prefix/err")" || {
  echo "the installed game failed:"; cat "$prefix/err"; exit 1; }
echo "$out"
grep -q '^scene ' <<< "$out" || { echo "no scene answer"; exit 1; }
grep -q 'settings: .*share/dogwatch/dogwatch.ini (installed)' <<< "$out$(cat "$prefix/err")" || {
  echo "the installed settings were not used"; cat "$prefix/err"; exit 1; }
