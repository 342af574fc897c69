#pragma once
// The 640 x 200 two-colour graphics screen as plain memory: a one-bit raster,
// the text cursor over its 8 x 8 character cells, the clipping viewport and
// the world-coordinate window.
#include <array>
#include <cstdint>
#include <string_view>

#include "screen/text_flow.h"

namespace bodeplot {

inline constexpr int rasterWidth = 640;
inline constexpr int rasterHeight = 200;
inline constexpr int rasterRowBytes = rasterWidth / 8;

struct GraphicsScreen {
    // Row-major, 80 bytes a pixel row; bit 7 of a byte is its leftmost pixel.
    // 1 is foreground (white), 0 background (black).
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> bits{};
    TextCursor cursor;
    bool modeSet = false;

    // Viewport, all four bounds included.
    std::int16_t viewLeft = 0, viewTop = 0, viewRight = rasterWidth - 1, viewBottom = rasterHeight - 1;

    // Window; world y grows downward (worldYMin on the viewport's top row).
    bool windowSet = false;
    float worldXMin = 0, worldYMin = 0, worldXMax = 0, worldYMax = 0;
    float scaleX = 0, scaleY = 0;
};

inline bool pixelAt(const GraphicsScreen& g, int x, int y) {
    return (g.bits[static_cast<std::size_t>(y * rasterRowBytes + x / 8)] >> (7 - x % 8)) & 1u;
}
void setPixel(GraphicsScreen& g, int x, int y, bool on);

// Character cells: a character replaces all 64 pixels of its cell.
void putCell(GraphicsScreen& g, int row, int column, char c);
// A line end on rows 24 and 25 moves pixel rows 8..191 up by 8 and clears 184..191.
void scrollTextArea(GraphicsScreen& g);

}  // namespace bodeplot
