#!/usr/bin/env bash
# Builds the web page for its tests, in the test build's own folder, and
# installs the browser test's npm packages (puppeteer-core, which downloads
# no browser) beside it.
#   build.sh SOURCE_DIR OUT_DIR
set -euo pipefail
src=$1
out=$2
mkdir -p "$out/node"
emcmake cmake -S "$src/web" -B "$out/cmake" -G Ninja -DBODEPLOT_PAGE_DIR="$out/page" >/dev/null
cmake --build "$out/cmake"
# Installed again only when the lock file changed.
if ! cmp -s "$src/tests/web/package-lock.json" "$out/node/package-lock.json" || [[ ! -d $out/node/node_modules ]]; then
  cp "$src/tests/web/package.json" "$src/tests/web/package-lock.json" "$out/node/"
  (cd "$out/node" && npm ci --no-audit --no-fund --loglevel=error)
fi
