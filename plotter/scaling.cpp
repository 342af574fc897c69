#include "plotter/scaling.h"

namespace bodeplot {

// Placeholder until scaling lands.
void scaleToPlot(Console& console, ResponseData& data, PlotLimits& limits, AxisLabels& labels) {
    (void)console;
    (void)data;
    limits = PlotLimits{48, 588, 8, 186};
    labels = AxisLabels{};
}

}  // namespace bodeplot
