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

ReadoutTable buildReadoutTable(ReadoutStore& store, const ResponseData& asRead, const ResponseData& plotted,
                               const GraphicsScreen& g) {
    store = ReadoutStore{};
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
    store.amplitude.reserve(count);
    store.phase.reserve(count);
    store.textStart.reserve(count + 1);
    store.textStart.push_back(0);
    store.texts.reserve(count * 32);
    for (std::size_t i = 1; i <= count; ++i) {
        store.texts += valuesText(asRead.frequency[i], asRead.amplitude[i], asRead.phase[i]);
        store.textStart.push_back(static_cast<std::uint32_t>(store.texts.size()));
        const long double x = mapExtended(plotted.frequency[i], pen.x);
        const long double amplitudeY = mapExtended(plotted.amplitude[i], pen.y);
        const long double phaseY = mapExtended(plotted.phase[i], pen.y);
        if (!std::isfinite(x) || !std::isfinite(amplitudeY) || !std::isfinite(phaseY)) continue;
        // Within the rectangle's columns, as every point of the data is.
        if (x < table.left || x > table.right) continue;
        const auto column = static_cast<std::int16_t>(x);
        const auto point = static_cast<std::int16_t>(i);
        const auto row = [](long double y) { return static_cast<std::int32_t>(std::clamp(y, -rowLimit, rowLimit)); };
        store.amplitude.push_back(ReadoutMark{column, point, row(amplitudeY)});
        store.phase.push_back(ReadoutMark{column, point, row(phaseY)});
    }
    std::sort(store.amplitude.begin(), store.amplitude.end(), markBefore);
    std::sort(store.phase.begin(), store.phase.end(), markBefore);
    table.markCount = store.amplitude.size();
    table.amplitude = store.amplitude.data();
    table.phase = store.phase.data();
    table.textPoints = points;
    table.textStart = store.textStart.data();
    table.texts = store.texts.data();
    return table;
}

}  // namespace bodeplot
