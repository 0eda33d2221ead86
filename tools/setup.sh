#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  python3-pil  # the demo's pictures are drawn with Pillow
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-dev clang-format
  libsdl2-dev libfreetype-dev libfontconfig-dev fonts-arphic-uming
  libpixman-1-dev
  lua5.4  # only tools/interp_compare.py's yardstick
  # The windowed tests: a virtual X server (its screen read back from -fbdir), a window manager,
  # real X input, and the window properties.
  xvfb openbox xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null ||
  { $sudo apt-get update -qq && $sudo apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null; }
