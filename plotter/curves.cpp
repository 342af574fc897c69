#include "plotter/curves.h"

#include <cstddef>

namespace bodeplot {

void drawCurves(Console& console, const ResponseData& data) { drawCurvesIn(console, data, solidLine, dashedLine); }

void drawCurvesIn(Console& console, const ResponseData& data, LineStyle amplitudeStyle, LineStyle phaseStyle) {
    GraphicsScreen& g = console.graphics;
    const int points = storedPoints(data);
    if (points < 2) return;
    // Each segment is a line of its own, so every phase segment starts the
    // dash pattern afresh at its left end. Both curves only ever light
    // pixels, so drawing the one after the other gives the picture that
    // drawing their segments in turn gives.
    const LinePen amplitudePen = linePen(g, defaultColour, amplitudeStyle);
    const LinePen phasePen = linePen(g, defaultColour, phaseStyle);
    const auto count = static_cast<std::size_t>(points);
    drawLinesWith(g, amplitudePen, &data.frequency[1], &data.amplitude[1], count);
    drawLinesWith(g, phasePen, &data.frequency[1], &data.phase[1], count);
}

}  // namespace bodeplot
