#include "plotter/curves.h"

#include <cstddef>

#include "screen/graphics_screen.h"

namespace bodeplot {

void drawCurves(Console& console, const ResponseData& data, bool continuousDashes) {
    GraphicsScreen& g = console.graphics;
    const int points = storedPoints(data);
    if (points < 2) return;
    // Each segment is a line of its own, so every phase segment starts the
    // dash pattern afresh at its left end. Both curves only ever light
    // pixels, so drawing the one after the other gives the picture that
    // drawing their segments in turn gives.
    const LinePen solid = linePen(g, defaultColour, solidLine);
    const LinePen dashed = linePen(g, defaultColour, dashedLine);
    const auto count = static_cast<std::size_t>(points);
    drawLinesWith(g, solid, &data.frequency[1], &data.amplitude[1], count);
    if (continuousDashes) {
        drawCurveWith(g, dashed, &data.frequency[1], &data.phase[1], count);
    } else {
        drawLinesWith(g, dashed, &data.frequency[1], &data.phase[1], count);
    }
}

}  // namespace bodeplot
