# The engine: what the run asks of a display (core/), extended precision
# (numeric/), the screens and the console (screen/), the run, the data file,
# scaling, frame, curves and readout (plotter/), the data file's drive
# (drive/), and the readers of other formats (formats/). It builds with the
# C++ library and POSIX alone, so that every front end can take it as it
# is: the displays and the export here, and a build of its own for the page
# (include() this file from there). The fuzz targets take their sources
# from this list too (tests/fuzz/Makefile).
#
# What it sets: the target bodeplot_engine (a static library), the option
# BODEPLOT_SOFT_EXTENDED, and BODEPLOT_WARNINGS, the project's warnings, for
# the including project's other targets.
include_guard(GLOBAL)

get_filename_component(BODEPLOT_ENGINE_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(BODEPLOT_WARNINGS -Wall -Wextra -Wpedantic)

add_library(bodeplot_engine STATIC
  ${BODEPLOT_ENGINE_ROOT}/numeric/extended_float.cpp
  ${BODEPLOT_ENGINE_ROOT}/numeric/soft_extended.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/console.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/font8x8.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/graphics_screen.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/line_clip.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/line_editor.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/number_form.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/pixel_line.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/text_render.cpp
  ${BODEPLOT_ENGINE_ROOT}/screen/text_screen.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/band.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/curves.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/figures.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/figure_numbers.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/figures_json.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/figures_text.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/file_list.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/fp_check.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/frame.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/item_reader.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/picture_run.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/points_csv.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/readout.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/reference.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/response_data.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/run.cpp
  ${BODEPLOT_ENGINE_ROOT}/plotter/scaling.cpp
  ${BODEPLOT_ENGINE_ROOT}/drive/byte_stream.cpp
  ${BODEPLOT_ENGINE_ROOT}/drive/directory_files.cpp
  ${BODEPLOT_ENGINE_ROOT}/drive/file_name.cpp
  ${BODEPLOT_ENGINE_ROOT}/drive/host_files.cpp
  ${BODEPLOT_ENGINE_ROOT}/drive/printable_name.cpp
  ${BODEPLOT_ENGINE_ROOT}/formats/data_format.cpp
  ${BODEPLOT_ENGINE_ROOT}/formats/delimited_text.cpp
  ${BODEPLOT_ENGINE_ROOT}/formats/spice_text.cpp
  ${BODEPLOT_ENGINE_ROOT}/formats/text_reading.cpp
  ${BODEPLOT_ENGINE_ROOT}/formats/touchstone.cpp)
target_include_directories(bodeplot_engine PUBLIC ${BODEPLOT_ENGINE_ROOT})
target_compile_features(bodeplot_engine PUBLIC cxx_std_20)
target_compile_options(bodeplot_engine PRIVATE ${BODEPLOT_WARNINGS})
# Floating point is part of the program's behaviour: no contraction into
# fused multiply-adds, no fast-math, in the engine and in all that uses it.
target_compile_options(bodeplot_engine PUBLIC -ffp-contract=off -fno-fast-math)
set_target_properties(bodeplot_engine PROPERTIES CXX_EXTENSIONS OFF)
# Extended precision (numeric/extended_float.h) is long double where that is
# the x86 extended format and done in software elsewhere, by itself; this
# takes the software on x86-64 as well, to compare the two on one machine.
option(BODEPLOT_SOFT_EXTENDED "Do extended-precision arithmetic in software on x86-64 too" OFF)
if(BODEPLOT_SOFT_EXTENDED)
  target_compile_definitions(bodeplot_engine PUBLIC BODEPLOT_SOFT_EXTENDED=1)
endif()
