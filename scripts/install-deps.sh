#!/usr/bin/env bash
# Installs the Debian packages bodeplot needs that are missing.
#   install-deps.sh          what building and running the viewer needs
#   install-deps.sh --package  that, and what `make deb` needs
#   install-deps.sh --web    that, and what `make web` needs (Emscripten, pako)
#   install-deps.sh --test   all that, and what the tests need
#   install-deps.sh --bench  what building and bench/compare_gnuplot.sh need
set -euo pipefail

packages=(cmake g++ make ninja-build pkg-config libpng-dev libtermkey-dev libchafa-dev libncurses-dev libsdl2-dev
          libcairo2-dev)
package_tools=(dpkg-dev)
web_tools=(emscripten node-pako)
case "${1:-}" in
  --package) packages+=("${package_tools[@]}") ;;
  --web) packages+=("${web_tools[@]}") ;;
  --test) packages+=("${package_tools[@]}" "${web_tools[@]}" libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb
                     xdotool imagemagick openbox weston clang-14 libclang-rt-14-dev clang-format-14 desktop-file-utils groff-base
                     lintian python3 python3-debian chromium firefox-esr xterm kbd console-setup-linux librsvg2-bin
                     poppler-utils pngcheck fonts-dejavu-core) ;;
  --bench) packages+=(hyperfine gnuplot-nox python3 time) ;;
  "") ;;
  *) echo "usage: install-deps.sh [--package|--web|--test|--bench]" >&2; exit 2 ;;
esac
# Node and npm, for the page and its tests, from Debian unless a Node of
# another origin (with its own npm) is already there.
if [[ ${1:-} == --web || ${1:-} == --test ]]; then
  command -v node >/dev/null || packages+=(nodejs)
  if [[ ${1:-} == --test ]] && ! command -v npm >/dev/null; then packages+=(npm); fi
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
