#!/usr/bin/env bash
# Installs the Debian 12 packages drapa needs, only those that are missing (through sudo when not root).
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev libglm-dev libfreetype-dev libfontconfig-dev
  nlohmann-json3-dev libpugixml-dev libmuparser-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-dev libgles-dev fonts-wqy-microhei
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "drapa: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
