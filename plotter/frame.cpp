#include "plotter/frame.h"

namespace bodeplot {

// Placeholder until the graphics screen lands: the run goes on to the key loop.
void drawFrame(Console& console, const PlotLimits& limits, const AxisLabels& labels) {
    (void)console;
    (void)limits;
    (void)labels;
}

}  // namespace bodeplot
