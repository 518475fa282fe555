#!/usr/bin/env bash
# Installs every Debian package the project builds, runs and tests with. Idempotent: packages
# already present are skipped, and apt is not touched at all when nothing is missing.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-wqy-microhei
  libuemf-dev libosmesa6-dev libglu1-mesa-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libsqlite3-dev libdxflib-dev libgeos-dev
  ffmpeg python3 python3-pil python3-ezdxf python3-shapely
)

# Other packages named on the command line are installed instead (scripts/setup-look.sh).
if [ $# -gt 0 ]; then
  packages=("$@")
fi

find_missing() {
  missing=()
  for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
}

find_missing
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
# Two setups started together (the README's two commands) take turns; the second then finds
# what the first installed. Another program's install holding apt's or dpkg's lock is waited for
# (up to 20 minutes) instead of failing at once.
exec 9<"${BASH_SOURCE[0]}"
flock 9
find_missing
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
wait_lock=(-o DPkg::Lock::Timeout=1200)
# apt-get update takes the lists' lock, which DPkg::Lock::Timeout does not cover on every release.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for try in $(seq 1 120); do
  if $SUDO apt-get "${wait_lock[@]}" update -qq 2>"$errors"; then break; fi
  if ! grep -qi "lock" "$errors" || [ "$try" -eq 120 ]; then
    cat "$errors" >&2
    exit 1
  fi
  sleep 10
done
$SUDO apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
