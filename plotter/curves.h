#pragma once
// The amplitude (solid) and phase (dashed) curves, drawn over the frame.
#include "plotter/response_data.h"
#include "screen/console.h"

namespace bodeplot {

void drawCurves(Console& console, const ResponseData& data);

}  // namespace bodeplot
