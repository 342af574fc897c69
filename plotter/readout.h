#pragma once
// The readout table of the plot as drawn: where each point landed and what
// the file said it was.
#include "plotter/response_data.h"
#include "screen/graphics_screen.h"
#include "screen/readout_table.h"

namespace bodeplot {

// `asRead` holds the values as the file gave them, `plotted` the same points
// after scaling, and `g` the graphics screen with the viewport and window the
// curves were drawn under. The points are those drawCurves draws (none when
// there is no curve); one that maps to no finite pixel is left out.
ReadoutTable buildReadoutTable(const ResponseData& asRead, const ResponseData& plotted, const GraphicsScreen& g);

}  // namespace bodeplot
