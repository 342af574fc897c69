# The kit: what every front end shares beyond the engine, once (the PC
# keyboard and the queue of keys and drops, the screen's colours, painting
# and fitting the screen into pixels, key scripts and the display they
# play on, the title and readout, the shown file's name and its picture's).
# It takes the engine alone, so that the page builds it too (include() this
# file after cmake/engine.cmake).
#
# What it sets: the target bodeplot_kit (a static library).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/engine.cmake)

add_library(bodeplot_kit STATIC
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/key_queue.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/key_script.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/pc_keyboard.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/picture_name.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/plot_view.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/readout_text.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/screen_fit.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/screen_picture.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/shown_name.cpp
  ${BODEPLOT_ENGINE_ROOT}/platform/kit/title_readout.cpp)
target_link_libraries(bodeplot_kit PUBLIC bodeplot_engine)
target_compile_options(bodeplot_kit PRIVATE ${BODEPLOT_WARNINGS})
