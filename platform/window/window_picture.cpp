/*
 * Turns the emulated screen's bits into ARGB pixels and places the text cursor's bar; text is
 * first drawn into a scratch graphics screen, so both modes share one pixel loop.
 */
#include "platform/window/window_picture.h"

#include <algorithm>

#include "screen/text_render.h"

namespace bodeplot {

std::vector<std::uint32_t> paintPicture(const TextScreen& text, const GraphicsScreen* graphics) {
    // Lives to the end of the function because in text mode `bits` points into it.
    GraphicsScreen drawn;
    const std::uint8_t* bits = nullptr;
    if (graphics != nullptr) {
        bits = graphics->bits.data();
    } else {
        renderTextScreen(text, drawn.bits.data());
        bits = drawn.bits.data();
    }
    const std::uint32_t foreground = graphics != nullptr ? pictureWhite : pictureGrey;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rasterWidth * rasterHeight));
    std::size_t i = 0;
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) pixels[i++] = rasterPixel(bits, x, y) ? foreground : pictureBlack;
    }
    return pixels;
}

PixelRect cursorBar(const TextCursor& cursor) {
    constexpr int cell = 8;
    constexpr int barRows = 2;
    const int row = std::clamp(cursor.row, 1, screenRows);
    const int column = std::clamp(cursor.column, 1, screenColumns);
    // Row 1, column 1 gives x 0, y 6; column 81 is clamped to 80, giving x 632.
    return {cell * (column - 1), cell * row - barRows, cell, barRows};
}

}  // namespace bodeplot
