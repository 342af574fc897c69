#include "plotter/curves.h"

#include <algorithm>
#include <cstdint>

#include "screen/graphics_screen.h"

namespace bodeplot {

void drawCurves(Console& console, const ResponseData& data) {
    GraphicsScreen& g = console.graphics;
    // Every point has its element in all three arrays; never read past the
    // shortest of them, whatever the count says.
    const auto stored = std::min({data.frequency.size(), data.amplitude.size(), data.phase.size()});
    const int points = std::min<int>(data.pointCount, static_cast<int>(stored) - 1);
    const int last = points - 1;
    const auto& f = data.frequency;
    const auto& a = data.amplitude;
    const auto& p = data.phase;
    if (last < 1) return;
    // Each segment is a line of its own, so every phase segment starts the
    // dash pattern afresh at its left end.
    const LinePen solid = linePen(g, defaultColour, solidLine);
    const LinePen dashed = linePen(g, defaultColour, dashedLine);
    for (std::int16_t i = 1; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        drawLineWith(g, solid, f[k], a[k], f[k + 1], a[k + 1]);
        drawLineWith(g, dashed, f[k], p[k], f[k + 1], p[k + 1]);
    }
}

}  // namespace bodeplot
