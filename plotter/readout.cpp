#include "plotter/readout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>

namespace bodeplot {

namespace {

// Pixels far off the screen only ever count as far: held within a range
// where their distances cannot overflow.
constexpr std::int64_t pixelLimit = 1 << 30;

// The pixel a coordinate is drawn at, as the curves draw it (by the quick
// road where there is one); false where it maps to no finite pixel.
bool pixelOf(float world, const AxisMapping& mapping, std::int64_t& pixel) {
    if (!mapQuickly(world, mapping, pixel)) {
        const ExtendedFloat exact = mapExtended(world, mapping);
        if (!extended::isFinite(exact)) return false;
        // Whole already: llrint takes it as it is.
        pixel = extended::llrint(std::clamp(exact, ExtendedFloat{-pixelLimit}, ExtendedFloat{pixelLimit}));
    }
    pixel = std::clamp(pixel, -pixelLimit, pixelLimit);
    return true;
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
    for (std::size_t i = 1; i <= count; ++i) {
        std::int64_t x = 0, amplitudeY = 0, phaseY = 0;
        if (!pixelOf(plotted.frequency[i], pen.x, x) || !pixelOf(plotted.amplitude[i], pen.y, amplitudeY) ||
            !pixelOf(plotted.phase[i], pen.y, phaseY)) {
            continue;
        }
        // Within the rectangle's columns, as every point of the data is.
        if (x < table.left || x > table.right) continue;
        const auto column = static_cast<std::int16_t>(x);
        const auto point = static_cast<std::int16_t>(i);
        store.amplitude.push_back(ReadoutMark{column, point, static_cast<std::int32_t>(amplitudeY)});
        store.phase.push_back(ReadoutMark{column, point, static_cast<std::int32_t>(phaseY)});
    }
    // Files mostly come in order already.
    for (std::vector<ReadoutMark>* marks : {&store.amplitude, &store.phase}) {
        if (!std::is_sorted(marks->begin(), marks->end(), markBefore))
            std::sort(marks->begin(), marks->end(), markBefore);
    }
    table.markCount = store.amplitude.size();
    table.amplitudeMarks = store.amplitude.data();
    table.phaseMarks = store.phase.data();
    table.valuePoints = points;
    table.frequency = asRead.frequency.data();
    table.amplitude = asRead.amplitude.data();
    table.phase = asRead.phase.data();
    return table;
}

}  // namespace bodeplot
