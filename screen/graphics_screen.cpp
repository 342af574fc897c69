#include "screen/graphics_screen.h"

#include <algorithm>
#include <cstring>

#include "screen/font8x8.h"

namespace bodeplot {

void setPixel(GraphicsScreen& g, int x, int y, bool on) {
    auto& byte = g.bits[static_cast<std::size_t>(y * rasterRowBytes + x / 8)];
    const auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

void putCell(GraphicsScreen& g, int row, int column, char c) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    const int top = 8 * (row - 1);
    for (int dy = 0; dy < 8; ++dy) {
        g.bits[static_cast<std::size_t>((top + dy) * rasterRowBytes + (column - 1))] = glyph[static_cast<std::size_t>(dy)];
    }
}

void scrollTextArea(GraphicsScreen& g) {
    constexpr std::size_t textRowBytes = 8 * rasterRowBytes;
    std::uint8_t* rows = g.bits.data();
    std::memmove(rows, rows + textRowBytes, (textAreaRows - 1) * textRowBytes);
    std::fill_n(rows + (textAreaRows - 1) * textRowBytes, textRowBytes, std::uint8_t{0});
}

}  // namespace bodeplot
