#include "plotter/curves.h"

#include <cstddef>

namespace bodeplot {

void drawCurves(Console& console, const ResponseData& data, bool continuousDashes) {
    CurveStyles styles = fileCurves;
    // The solid amplitude is the same pixels either way.
    styles.runOn = continuousDashes;
    drawCurvesIn(console, data, styles);
}

void drawCurvesIn(Console& console, const ResponseData& data, const CurveStyles& styles) {
    GraphicsScreen& g = console.graphics;
    const int points = storedPoints(data);
    if (points < 2) return;
    // The file's segments are each a line of its own, so every phase
    // segment starts the dash pattern afresh at its left end. Both curves
    // only ever light pixels, so drawing the one after the other gives the
    // picture that drawing their segments in turn gives.
    const LinePen amplitudePen = linePen(g, defaultColour, styles.amplitude);
    const LinePen phasePen = linePen(g, defaultColour, styles.phase);
    const auto count = static_cast<std::size_t>(points);
    const auto draw = styles.runOn ? drawPathWith : drawLinesWith;
    draw(g, amplitudePen, &data.frequency[1], &data.amplitude[1], count);
    draw(g, phasePen, &data.frequency[1], &data.phase[1], count);
}

}  // namespace bodeplot
