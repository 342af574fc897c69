/*
 * Turns the one-bit raster of the showing screen into 32-bit pixels, at raster size or scaled to a
 * given fit. Both painters get the raster through one helper, which renders the text screen only
 * when no graphics screen is given, then use one lit and one dark colour for the whole picture.
 * The fitted painter works out its column spans once and a row span for each line. No state is
 * kept between calls.
 */
#include "platform/kit/screen_picture.h"

#include <algorithm>
#include <utility>

#include "screen/text_render.h"

namespace bodeplot {

namespace {

// The raster that shows: the graphics screen's, or the text screen drawn
// into `drawn`.
const std::uint8_t* shownBits(const TextScreen& text, const GraphicsScreen* graphics, GraphicsScreen& drawn) {
    // The pointer returned is borrowed, from the caller's graphics screen or from `drawn`, so
    // `drawn` must live as long as the bits are read.
    if (graphics != nullptr) return graphics->bits.data();
    renderTextScreen(text, drawn.bits.data());
    return drawn.bits.data();
}

}  // namespace

std::uint32_t inPixelOrder(std::uint32_t argb, PixelOrder order) {
    if (order == PixelOrder::argb) return argb;
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                                   static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
    std::uint32_t pixel = 0;
    // Copying bytes fixes their order in memory on any machine: 0xFF112233 is stored as 11 22 33
    // FF, which a little-endian machine reads back as 0xFF332211.
    std::copy(bytes, bytes + 4, reinterpret_cast<std::uint8_t*>(&pixel));
    return pixel;
}

std::vector<std::uint32_t> paintPicture(const TextScreen& text, const GraphicsScreen* graphics) {
    GraphicsScreen drawn;
    const std::uint8_t* bits = shownBits(text, graphics, drawn);
    const std::uint32_t foreground = graphics != nullptr ? pictureWhite : pictureGrey;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rasterWidth * rasterHeight));
    std::size_t i = 0;
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) pixels[i++] = rasterPixel(bits, x, y) ? foreground : pictureBlack;
    }
    return pixels;
}

std::vector<std::uint32_t> paintFitted(const TextScreen& text, const GraphicsScreen* graphics, const ScreenFit& fit,
                                       PixelOrder order) {
    GraphicsScreen drawn;
    const std::uint8_t* bits = shownBits(text, graphics, drawn);
    const std::uint32_t lit = inPixelOrder(graphics != nullptr ? pictureWhite : pictureGrey, order);
    const std::uint32_t dark = inPixelOrder(pictureBlack, order);
    const std::vector<PixelSpan> columns = shownSpans(fit.width, rasterWidth);
    // Filled dark first, as the row painter calls back for lit columns only.
    std::vector<std::uint32_t> pixels(columns.size() * static_cast<std::size_t>(std::max(fit.height, 0)), dark);
    for (int y = 0; y < fit.height; ++y) {
        std::uint32_t* row = pixels.data() + static_cast<std::ptrdiff_t>(y) * fit.width;
        paintSpanRow(bits, columns, shownSpan(y, fit.height, rasterHeight), [&](int x) { row[x] = lit; });
    }
    return pixels;
}

std::vector<PixelSpan> shownSpans(int target, int source) {
    // A negative target gives an empty list; cast unclamped, it would become a huge size.
    std::vector<PixelSpan> spans(static_cast<std::size_t>(std::max(target, 0)));
    for (int t = 0; t < target; ++t) spans[static_cast<std::size_t>(t)] = shownSpan(t, target, source);
    return spans;
}

std::vector<PixelSpan> coveredSpans(int target, int source) {
    std::vector<PixelSpan> spans(static_cast<std::size_t>(std::max(target, 0)));
    for (int t = 0; t < target; ++t) spans[static_cast<std::size_t>(t)] = coveredSpan(t, target, source);
    return spans;
}

PixelRect cursorBar(const TextCursor& cursor) {
    constexpr int cell = 8;
    constexpr int barRows = 2;
    // Rows and columns count from 1: row 1, column 1 gives x 0, y 6, and column 81 is held to 80,
    // x 632.
    const int row = std::clamp(cursor.row, 1, screenRows);
    const int column = std::clamp(cursor.column, 1, screenColumns);
    return {cell * (column - 1), cell * row - barRows, cell, barRows};
}

}  // namespace bodeplot
