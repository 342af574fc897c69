#pragma once
// The terminal and window displays are built as modules of their own
// (bodeplot-terminal.so, bodeplot-window.so beside the executable) and loaded
// only when the run asks for them, so that a headless run starts without
// loading the terminal and desktop libraries at all.
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"

// What a display module exports: opens its display, or gives nothing with
// *whyNot set.
extern "C" {
using OpenDisplayFunction = bodeplot::Display* (*)(std::string* whyNot);
}
#define BODEPLOT_OPEN_DISPLAY_SYMBOL "bodeplotOpenDisplay"

namespace bodeplot {

// Loads the module `name` ("terminal" or "window") from the executable's own
// directory and opens its display. The module stays loaded for the rest of
// the process.
std::unique_ptr<Display> openDisplayModule(std::string_view name, std::string& whyNot);

}  // namespace bodeplot
