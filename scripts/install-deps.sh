#!/usr/bin/env bash
# Installs the Debian packages bodeplot needs that are missing.
#   install-deps.sh          what building and running the viewer needs
#   install-deps.sh --test   that, and what the tests need
#   install-deps.sh --bench  that, and what bench/compare_gnuplot.sh needs
set -euo pipefail

packages=(cmake g++ make ninja-build pkg-config libpng-dev libtermkey-dev libchafa-dev libsdl2-dev)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xdotool imagemagick clang-14 libclang-rt-14-dev)
fi
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(hyperfine gnuplot-nox python3 time)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
