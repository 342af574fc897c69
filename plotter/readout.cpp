#include "plotter/readout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>

namespace bodeplot {

namespace {

// Rows far off the screen only ever count as far: held within a range
// where their distances cannot overflow.
constexpr long double rowLimit = 1 << 30;

int storedPoints(const ResponseData& data) {
    const auto stored = std::min({data.frequency.size(), data.amplitude.size(), data.phase.size()});
    return std::min<int>(data.pointCount, static_cast<int>(stored) - 1);
}

bool markBefore(const ReadoutMark& a, const ReadoutMark& b) {
    return std::tie(a.x, a.y, a.point) < std::tie(b.x, b.y, b.point);
}

}  // namespace

ReadoutTable buildReadoutTable(const ResponseData& asRead, const ResponseData& plotted, const GraphicsScreen& g) {
    ReadoutTable table;
    table.left = g.viewLeft;
    table.top = g.viewTop;
    table.right = g.viewRight;
    table.bottom = g.viewBottom;
    table.pointCount = plotted.pointCount;
    const int points = std::min(storedPoints(asRead), storedPoints(plotted));
    // A single point draws no curve: nothing to point at.
    if (points < 2) return table;

    const LinePen pen = linePen(g);
    const auto count = static_cast<std::size_t>(points);
    table.amplitude.reserve(count);
    table.phase.reserve(count);
    table.textStart.reserve(count + 1);
    table.textStart.push_back(0);
    table.texts.reserve(count * 32);
    for (std::size_t i = 1; i <= count; ++i) {
        table.texts += valuesText(asRead.frequency[i], asRead.amplitude[i], asRead.phase[i]);
        table.textStart.push_back(static_cast<std::uint32_t>(table.texts.size()));
        const long double x = mapExtended(plotted.frequency[i], pen.x);
        const long double amplitudeY = mapExtended(plotted.amplitude[i], pen.y);
        const long double phaseY = mapExtended(plotted.phase[i], pen.y);
        if (!std::isfinite(x) || !std::isfinite(amplitudeY) || !std::isfinite(phaseY)) continue;
        // Within the rectangle's columns, as every point of the data is.
        if (x < table.left || x > table.right) continue;
        const auto column = static_cast<std::int16_t>(x);
        const auto point = static_cast<std::int16_t>(i);
        const auto row = [](long double y) { return static_cast<std::int32_t>(std::clamp(y, -rowLimit, rowLimit)); };
        table.amplitude.push_back(ReadoutMark{column, point, row(amplitudeY)});
        table.phase.push_back(ReadoutMark{column, point, row(phaseY)});
    }
    std::sort(table.amplitude.begin(), table.amplitude.end(), markBefore);
    std::sort(table.phase.begin(), table.phase.end(), markBefore);
    return table;
}

}  // namespace bodeplot
