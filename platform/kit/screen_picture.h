#pragma once
// The screen that shows, painted into pixels for a front end that draws
// pixels (the window, the page): light grey on black in text mode, white on
// black in graphics mode, and where the text cursor's bar lies.
//
// A pixel is one 32-bit value, in one of two orders:
//   argb       0xAARRGGBB as a number (SDL_PIXELFORMAT_ARGB8888), the window's
//   rgbaBytes  the bytes R, G, B, A in memory, whatever the machine's byte
//              order (a canvas's ImageData), the page's
// Alpha is always opaque.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/kit/screen_colours.h"
#include "platform/kit/screen_fit.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

enum class PixelOrder { argb, rgbaBytes };

// The screen's three colours (screen_colours.h), as argb.
inline constexpr std::uint32_t pictureBlack = 0xFF000000u | screenBlack;
inline constexpr std::uint32_t pictureGrey = 0xFF000000u | screenGrey;
inline constexpr std::uint32_t pictureWhite = 0xFF000000u | screenWhite;

// An argb colour in `order`.
std::uint32_t inPixelOrder(std::uint32_t argb, PixelOrder order);

// The screen that is showing, drawn into rasterWidth * rasterHeight argb
// pixels, row by row: the graphics screen when one is given, otherwise the
// text screen.
std::vector<std::uint32_t> paintPicture(const TextScreen& text, const GraphicsScreen* graphics);

// The same at `fit` (fit.width x fit.height pixels, row by row), each pixel
// lit where a raster pixel it shows is lit (shownSpan).
std::vector<std::uint32_t> paintFitted(const TextScreen& text, const GraphicsScreen* graphics, const ScreenFit& fit,
                                       PixelOrder order);

// The span painter under both: one picture row of the raster `bits`, the
// picture's column x showing raster columns columnSpans[x] of raster rows
// `rows` (each from the first to the one after the last). Calls lit(x) for
// each column x where any raster pixel it covers is lit.
using PixelSpan = std::pair<int, int>;
template <class Lit>
void paintSpanRow(const std::uint8_t* bits, const std::vector<PixelSpan>& columnSpans, PixelSpan rows, Lit lit) {
    int x = 0;
    for (const auto& [columnFirst, columnEnd] : columnSpans) {
        bool on = false;
        for (int sy = rows.first; sy < rows.second && !on; ++sy) {
            for (int sx = columnFirst; sx < columnEnd && !on; ++sx) on = rasterPixel(bits, sx, sy);
        }
        if (on) lit(x);
        ++x;
    }
}

// shownSpan (or coveredSpan) of each of the `target` picture pixels.
std::vector<PixelSpan> shownSpans(int target, int source);
std::vector<PixelSpan> coveredSpans(int target, int source);

// A rectangle in the 640 x 200 screen's pixels.
struct PixelRect {
    int x, y, width, height;
};

// The text cursor: the two bottom pixel rows of its cell. A cursor past the
// last column (a filled row) shows on column 80.
PixelRect cursorBar(const TextCursor& cursor);

}  // namespace bodeplot
