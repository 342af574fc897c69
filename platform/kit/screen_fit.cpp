#include "platform/kit/screen_fit.h"

#include <algorithm>
#include <array>

#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// The screen as a person sees it: 640 columns by 200 rows twice as tall.
constexpr int shownWidth = rasterWidth;
constexpr int shownHeight = 2 * rasterHeight;

// A character cell is 8 raster pixels each way. Shrunk to k of them (7 down
// to 4), the cell's pixels are merged in groups that begin at these
// offsets: first within the font's two pixel wide strokes (5 and 6, then 2
// and 3, 0 and 1, 4 to 6), never the last, which keeps the characters
// apart. Each shrinking merges one group more than the one before, so that
// cells of k and k + 1 side by side look alike.
constexpr int cellPixels = 8;
constexpr int fewestCellPixels = 4;
constexpr std::array<std::array<int, cellPixels + 1>, cellPixels + 1> cellGroupStarts = {{
    {},
    {},
    {},
    {},
    {0, 2, 4, 7, 8},
    {0, 2, 4, 5, 7, 8},
    {0, 1, 2, 4, 5, 7, 8},
    {0, 1, 2, 3, 4, 5, 7, 8},
    {0, 1, 2, 3, 4, 5, 6, 7, 8},
}};

}  // namespace

ScreenFit fitScreen(int width, int height) {
    if (width < 1 || height < 1) return {};
    const int scale = std::min(width / shownWidth, height / shownHeight);
    if (scale >= 1) return {shownWidth * scale, shownHeight * scale, scale};
    // Every raster column once, or fewer where there is less; as many rows
    // as the proportions ask, but every raster row where there is room:
    // from 200 to 399 rows, a raster row is shown once or twice.
    ScreenFit fit;
    fit.width = std::min(width, rasterWidth);
    const int proportional = (fit.width * shownHeight * 2 + shownWidth) / (2 * shownWidth);
    fit.height = std::min(height, std::max(proportional, rasterHeight));
    return fit;
}

ScreenFit fillScreen(int width, int height, int step) {
    step = std::max(step, 1);
    const auto down = [step](int value) { return value / step * step; };
    width = down(width);
    height = down(height);
    if (width < step || height < step) return {};
    const ScreenFit least = fitScreen(width, height);
    if (least.scale == 0) return {std::max(step, down(least.width)), std::max(step, down(least.height)), 0};
    // As wide as the height allows; a whole scale where that is within an
    // eighth of one, which keeps every pixel the same size.
    const int wide = std::min(width, static_cast<int>(static_cast<long long>(height) * shownWidth / shownHeight));
    const int scale = wide / shownWidth;
    if ((wide - scale * shownWidth) * 8 < shownWidth && (scale * shownWidth) % step == 0 &&
        (scale * shownHeight) % step == 0) {
        return {scale * shownWidth, scale * shownHeight, scale};
    }
    ScreenFit fit;
    fit.width = down(wide);
    const int proportional = static_cast<int>((2LL * fit.width * shownHeight + shownWidth) / (2 * shownWidth));
    fit.height = std::min(height, std::max(step, (proportional + step / 2) / step * step));
    return fit;
}

std::pair<int, int> coveredSpan(int t, int target, int source) {
    const int first = static_cast<int>(static_cast<long long>(t) * source / target);
    const int end = static_cast<int>((static_cast<long long>(t + 1) * source + target - 1) / target);
    return {first, std::max(end, first + 1)};
}

std::pair<int, int> shownSpan(int t, int target, int source) {
    if (target >= source) {
        const int shown = static_cast<int>(static_cast<long long>(t) * source / target);
        return {shown, shown + 1};
    }
    const int cells = source / cellPixels;
    if (target < cells * fewestCellPixels) return coveredSpan(t, target, source);
    // Cell i takes picture pixels i x target / cells up to the next cell's
    // first: k or k + 1 of them, spread evenly.
    const auto cellStart = [&](int i) { return static_cast<int>(static_cast<long long>(i) * target / cells); };
    const int cell = static_cast<int>((static_cast<long long>(t + 1) * cells + target - 1) / target) - 1;
    const int first = cellStart(cell);
    const auto& starts = cellGroupStarts[static_cast<std::size_t>(cellStart(cell + 1) - first)];
    const std::size_t group = static_cast<std::size_t>(t - first);
    return {cell * cellPixels + starts[group], cell * cellPixels + starts[group + 1]};
}

}  // namespace bodeplot
