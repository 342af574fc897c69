#!/usr/bin/env bash
# Building without the test packages: a fresh build with GoogleTest and
# Google Benchmark hidden configures, builds the viewer (and no tests or
# benchmarks), and the viewer starts. A build with neither the window nor
# the terminal display needs no pkg-config package at all (only libpng), and
# its program says plainly that those displays are not there; built with the
# runtime linked in (for measurements), it loads no shared C++ library,
# libpng or zlib, and it makes no Debian package.
#   build_without_tests.sh BODEPLOT_EXE SOURCE_DIR [BUILD_DIR]
set -euo pipefail

. "$(dirname "$0")/lib/program_checks.sh"
source_dir=$(realpath "$2")
jobs=$(nproc)
(( jobs > 6 )) && jobs=6

build() {  # DIR CMAKE_ARGS...
  local dir=$1
  shift
  cmake -S "$source_dir" -B "$dir" -G Ninja "$@" >"$work/configure.log" 2>&1 ||
    fail "configuring with $*: $(cat "$work/configure.log")"
  cmake --build "$dir" -j "$jobs" >"$work/build.log" 2>&1 || fail "building with $*: $(tail -n 40 "$work/build.log")"
}

# As the README's first command builds it, with the test packages hidden.
build "$work/plain" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
[[ ! -e $work/plain/tests/bodeplot_tests && ! -e $work/plain/bench/bodeplot_bench ]] ||
  fail "tests or benchmarks were built without their packages"
expectVersion "$work/plain/bodeplot" "$(configured "$work/plain" CMAKE_PROJECT_VERSION)"
expectHeadlessPicture "$work/plain/bodeplot"
expectTerminalRun "$work/plain/bodeplot" "$work/plain"

# Headless only: pkg-config hidden as well.
build "$work/headless" -DBODEPLOT_WINDOW=OFF -DBODEPLOT_TERMINAL=OFF -DBODEPLOT_VECTOR=OFF -DBODEPLOT_TESTS=OFF \
  -DBODEPLOT_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DBODEPLOT_STATIC_RUNTIME=ON
[[ -z $(find "$work/headless" -maxdepth 1 -name '*.so') ]] || fail "a headless-only build made display modules"
expectHeadlessPicture "$work/headless/bodeplot"
for display in terminal window; do
  status=0
  "$work/headless/bodeplot" --display=$display </dev/null >/dev/null 2>"$work/err.txt" || status=$?
  [[ $status -eq 1 ]] || fail "--display=$display without its module: status $status, not 1"
  grep -q "^bodeplot: the $display display cannot be loaded: " "$work/err.txt" ||
    fail "--display=$display without its module: $(cat "$work/err.txt")"
done
status=0
"$work/headless/bodeplot" -o "$work/plot.svg" "$source_dir/examples/example.dat" 2>"$work/err.txt" || status=$?
[[ $status -eq 1 && ! -e $work/plot.svg ]] || fail "an SVG export without its module: status $status"
grep -q "^bodeplot: SVG and PDF pictures cannot be drawn: " "$work/err.txt" ||
  fail "an SVG export without its module: $(cat "$work/err.txt")"

# The runtime linked in: no shared C++ library, and no libpng or zlib where
# their archives were there to link.
carried='libstdc\+\+|libgcc_s'
[[ $(configured "$work/headless" BODEPLOT_PNG_ARCHIVE) != *NOTFOUND && $(configured "$work/headless" BODEPLOT_ZLIB_ARCHIVE) != *NOTFOUND ]] &&
  carried+='|libpng|libz\.'
needed=$(readelf -d "$work/headless/bodeplot" | grep -E "NEEDED.*\[($carried)" || true)
[[ -z $needed ]] || fail "the executable loads what it should carry itself: $needed"
status=0
(cd "$work/headless" && cpack -G DEB -B "$work/deb") >"$work/cpack.log" 2>&1 || status=$?
[[ $status -ne 0 && -z $(find "$work/deb" -name "*.deb" 2>/dev/null) ]] || fail "cpack made a package of a build with the runtime linked in"
grep -q "(BODEPLOT_STATIC_RUNTIME)" "$work/cpack.log" || fail "cpack's refusal: $(cat "$work/cpack.log")"

echo "build_without_tests: the viewer builds and starts without the test packages, and headless alone"
