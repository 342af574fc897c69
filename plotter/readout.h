#pragma once
// The readout table of the plot as drawn: where each point landed and what
// the file said it was.
#include <vector>

#include "core/readout_table.h"
#include "plotter/response_data.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

// The marks a readout table points into; they live as long as the run.
struct ReadoutStore {
    std::vector<ReadoutMark> amplitude;
    std::vector<ReadoutMark> phase;
};

// Fills `store` and gives the table over it and over `asRead`, which holds
// the values as the file gave them and must last as long; `plotted` holds
// the same points after scaling, and `g` the graphics screen with the
// viewport and window the curves were drawn under. The points are those
// drawCurves draws (none when there is no curve); one that maps to no
// finite pixel is left out.
ReadoutTable buildReadoutTable(ReadoutStore& store, const ResponseData& asRead, const ResponseData& plotted,
                               const GraphicsScreen& g);

}  // namespace bodeplot
