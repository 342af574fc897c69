#pragma once
// The 640 x 200 two-colour graphics screen as plain memory: a one-bit raster,
// the text cursor over its 8 x 8 character cells, the clipping viewport and
// the world-coordinate window, with the operations the plot is drawn by.
//
// Text goes through the shared text flow: printText on this screen is
// writeFitted(g, text) (screen/text_flow.h) and printNumber is
// printNumber(g, value) (screen/number_form.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/axis_mapping.h"
#include "screen/text_flow.h"

namespace bodeplot {

inline constexpr int rasterWidth = 640;
inline constexpr int rasterHeight = 200;
inline constexpr int rasterRowBytes = rasterWidth / 8;

// 16 pixel positions along a line, most significant bit first: 1 gives the
// pixel the line's colour, 0 leaves it as it is. It repeats every 16 pixels.
using LineStyle = std::uint16_t;
inline constexpr LineStyle solidLine = 0xFFFF;
inline constexpr LineStyle dashedLine = 0x00F0;

// -1 is the foreground; any other colour counts by its low eight bits, zero
// being the background and anything else the foreground.
inline constexpr std::int16_t defaultColour = -1;

struct GraphicsScreen {
    // Row-major, 80 bytes a pixel row; bit 7 of a byte is its leftmost pixel.
    // 1 is foreground (white), 0 background (black).
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> bits{};
    // The character last printed in each 8 x 8 cell, row by row, 0 where
    // none was; later drawing may have changed the cell's pixels since.
    std::array<char, screenRows * screenColumns> characters{};
    TextCursor cursor;
    bool modeSet = false;

    // Viewport, all four bounds included.
    std::int16_t viewLeft = 0, viewTop = 0, viewRight = rasterWidth - 1, viewBottom = rasterHeight - 1;

    // Window; world y grows downward (worldYMin on the viewport's top row).
    bool windowSet = false;
    float worldXMin = 0, worldYMin = 0, worldXMax = 0, worldYMax = 0;
    float scaleX = 0, scaleY = 0;
};

// Where pixel (x, y) of a one-bit raster laid out as GraphicsScreen::bits
// (or as any one-bit image of rowBytes bytes a row, bit 7 leftmost) lies:
// its byte, and the bit of it.
struct RasterBit {
    std::size_t byte;
    std::uint8_t mask;
};
constexpr RasterBit rasterBit(int x, int y, int rowBytes = rasterRowBytes) {
    return {static_cast<std::size_t>(y) * static_cast<std::size_t>(rowBytes) + static_cast<std::size_t>(x / 8),
            static_cast<std::uint8_t>(0x80u >> (x % 8))};
}
inline bool rasterPixel(const std::uint8_t* bits, int x, int y) {
    const RasterBit at = rasterBit(x, y);
    return (bits[at.byte] & at.mask) != 0;
}
inline void setRasterPixel(std::uint8_t* bits, int x, int y, bool on) {
    const RasterBit at = rasterBit(x, y);
    bits[at.byte] =
        on ? static_cast<std::uint8_t>(bits[at.byte] | at.mask) : static_cast<std::uint8_t>(bits[at.byte] & ~at.mask);
}

inline bool pixelAt(const GraphicsScreen& g, int x, int y) { return rasterPixel(g.bits.data(), x, y); }
inline void setPixel(GraphicsScreen& g, int x, int y, bool on) { setRasterPixel(g.bits.data(), x, y, on); }

// Character cells: a character replaces all 64 pixels of its cell.
void putCell(GraphicsScreen& g, int row, int column, char c);
// A line end on rows 24 and 25 moves pixel rows 8..191 up by 8 and clears 184..191.
void scrollTextArea(GraphicsScreen& g);

// Every operation below that finds an invalid argument, and every one but
// locateCursor called before setGraphicsMode, throws
// FatalError("Illegal function call").

// Enters the mode: every pixel background, the whole screen as viewport, no
// window, the text cursor on row 1, column 1.
void setGraphicsMode(GraphicsScreen& g);

// Orders each pair; both bounds are included. x from 0 to 639, y from 0 to
// 199, and the rectangle must not be empty in either direction.
void setViewport(GraphicsScreen& g, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);

// Orders each pair into the world rectangle that maps onto the viewport as it
// stands now, the smaller y on its top row. The scales are held in single
// precision; one too large for it throws FatalError("Overflow").
void setWindow(GraphicsScreen& g, float x1, float y1, float x2, float y2);

// Moves the text cursor to row 1..25, column 1..80.
void locateCursor(GraphicsScreen& g, std::int16_t row, std::int16_t column);

// A line between two world points (pixels, when no window is set), clipped
// to the viewport. The style starts afresh with every line. A point that
// maps to no finite pixel (an infinite or undefined coordinate) draws nothing.
void drawLine(GraphicsScreen& g, float x1, float y1, float x2, float y2, std::int16_t colour = defaultColour,
              LineStyle style = solidLine);

// drawLine for many lines under one window and in one colour and style, as
// a curve of thousands of segments is drawn: the window's mapping is worked
// out once, in linePen, and each drawLineWith then draws exactly what
// drawLine draws. The pen is good until the mode, viewport or window changes.
struct LinePen {
    AxisMapping x, y;
    bool foreground;
    LineStyle style;
};
LinePen linePen(const GraphicsScreen& g, std::int16_t colour = defaultColour, LineStyle style = solidLine);
void drawLineWith(GraphicsScreen& g, const LinePen& pen, float x1, float y1, float x2, float y2);

// drawLineWith from point k to point k + 1 of the points (x[k], y[k]), for k
// from 0 to count - 2 in turn: each a line of its own, the style starting
// afresh with every one. Each point is mapped once for the two lines it ends.
void drawLinesWith(GraphicsScreen& g, const LinePen& pen, const float* x, const float* y, std::size_t count);

// drawLinesWith with the style running on from each line into the next, as
// along one long line, rather than starting afresh: a pixel where a line
// starts on the one the line before ended on is not counted twice. So the
// style shows however close the points lie.
void drawPathWith(GraphicsScreen& g, const LinePen& pen, const float* x, const float* y, std::size_t count);

// The outline of the rectangle with the two corners, as four clipped lines
// over which the style runs on.
void drawBox(GraphicsScreen& g, float x1, float y1, float x2, float y2, std::int16_t colour = defaultColour,
             LineStyle style = solidLine);

}  // namespace bodeplot
