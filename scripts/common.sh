# Shared by run.sh and test.sh: installs missing Debian packages and configures a build folder.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# JOBS may be set to share the machine with other builds.
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# ensure_packages [LIST]: the packages of scripts/packages.txt, or of another list.
ensure_packages() {
  local list="${1:-$ROOT/scripts/packages.txt}"
  local missing=()
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done < "$list"
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ "$(id -u)" -eq 0 ]]; then
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Dogwatch needs these Debian packages. Install them with:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
}

# configure --preset NAME [cmake options...]: configures a build of CMakePresets.json (play, asan, ci)
#   with its log in build/NAME.configure.log.
# configure DIR [cmake options...]: configures a build folder of one's own, logged beside it.
configure() {
  local log
  if [[ "$1" == "--preset" ]]; then
    mkdir -p "$ROOT/build"
    log="$ROOT/build/$2.configure.log"
    (cd "$ROOT" && cmake "$@") > "$log" 2>&1 || {
      cat "$log"
      return 1
    }
    return 0
  fi
  local dir="$1"
  shift
  log="$dir.configure.log"
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" > "$log" 2>&1 || {
    cat "$log"
    return 1
  }
}
