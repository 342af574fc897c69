#pragma once
// The frame of the plot: graphics mode, viewport, window, box, ticks, numbers and captions.
#include "plotter/scaling.h"
#include "screen/console.h"

namespace bodeplot {

// Enters the graphics screen (from here on it is the screen that shows) and
// draws everything of the plot but the curves.
void drawFrame(Console& console, const PlotLimits& limits, const AxisLabels& labels);

}  // namespace bodeplot
