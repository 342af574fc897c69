#!/usr/bin/env bash
# The engine on its own, as a build of another front end takes it: a
# project that includes cmake/engine.cmake and nothing else compiles the
# engine with the project's warnings and floating-point flags, and a
# program linked against the engine alone draws the example's picture. The engine names nothing of
# libpng, SDL, libchafa, libtermkey or threads.
#   engine_alone.sh BODEPLOT_EXE SOURCE_DIR [BUILD_DIR]
set -euo pipefail

. "$(dirname "$0")/lib/program_checks.sh"
source_dir=$(realpath "$2")
jobs=$(nproc)
(( jobs > 6 )) && jobs=6

mkdir "$work/project"
cat >"$work/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(engine_alone LANGUAGES CXX)
include("$source_dir/cmake/engine.cmake")
add_executable(draw draw.cpp)
target_compile_options(draw PRIVATE \${BODEPLOT_WARNINGS} -Werror)
target_link_libraries(draw PRIVATE bodeplot_engine)
CMAKE
cat >"$work/project/draw.cpp" <<'CPP'
#include <cstdio>

#include "plotter/picture_run.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    bodeplot::PictureRun drawing;
    if (bodeplot::drawPlotPicture(drawing, {argv[1], 0}) != "") return 1;
    bodeplot::PictureRun missing;
    const std::string message = bodeplot::drawPlotPicture(missing, {argv[2], 0});
    const bodeplot::PlotPicture picture = bodeplot::finishedPicture(drawing);
    int lit = 0;
    for (int i = 0; i < picture.rowBytes * picture.height; ++i) lit += __builtin_popcount(picture.bits[i]);
    std::printf("%dx%d %d %d lit; %s\n", picture.width, picture.height, picture.rowBytes, lit, message.c_str());
}
CPP

cmake -S "$work/project" -B "$work/build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  >"$work/configure.log" 2>&1 || fail "configuring: $(cat "$work/configure.log")"
cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || fail "building: $(tail -n 40 "$work/build.log")"
grep -q warning "$work/build.log" && fail "the engine builds with warnings: $(grep -A3 warning "$work/build.log")"

# Every engine source compiled with the project's flags.
engine_units=$(grep -c '"file": ".*/\(numeric\|core\|screen\|plotter\|drive\)/' "$work/build/compile_commands.json")
flagged=$(grep -E '"command":.*-Wall -Wextra -Wpedantic.*-ffp-contract=off -fno-fast-math' "$work/build/compile_commands.json" |
          grep -c '/\(numeric\|core\|screen\|plotter\|drive\)/' || true)
(( engine_units > 0 && flagged == engine_units )) ||
  fail "$flagged of $engine_units engine sources compiled with the warnings and -ffp-contract=off"

undefined=$(nm -u --format=posix "$work/build/libbodeplot_engine.a" | awk '{print $1}' | sort -u)
foreign=$(grep -E '^(png_|SDL_|chafa_|termkey_|pthread_create|_ZNSt6thread)' <<<"$undefined" || true)
[[ -z $foreign ]] || fail "the engine uses libraries beyond the standard one: $foreign"

out=$("$work/build/draw" "$source_dir/examples/example.dat" "$work/missing.dat") || fail "draw: status $?: $out"
[[ $out =~ ^640x200\ 80\ [0-9]+\ lit\;\ File\ not\ found$ ]] || fail "draw printed: $out"
lit=$(awk '{print $3}' <<<"$out")
(( lit > 1000 )) || fail "the example's picture has $lit lit pixels"

echo "engine_alone: the engine builds from cmake/engine.cmake alone and draws the example ($lit pixels lit)"
