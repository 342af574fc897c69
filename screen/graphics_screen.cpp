#include "screen/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "screen/font8x8.h"
#include "screen/line_clip.h"
#include "screen/pixel_line.h"
#include "screen/run_end.h"

namespace bodeplot {

namespace {

// The smallest magnitude that no longer rounds to a finite float.
constexpr long double floatOverflowEdge = 0x1.ffffffp+127L;

void requireMode(const GraphicsScreen& g) {
    if (!g.modeSet) fail("Illegal function call");
}

bool lightsForeground(std::int16_t colour) { return (colour & 0xFF) != 0; }

// Rounds to nearest, ties to even (the default rounding mode).
long double roundEven(long double value) { return std::nearbyint(value); }

MappedPoint mapPoint(const GraphicsScreen& g, float wx, float wy) {
    if (!g.windowSet) return MappedPoint{roundEven(wx), roundEven(wy)};
    const long double dx = static_cast<long double>(wx) - static_cast<long double>(g.worldXMin);
    const long double dy = static_cast<long double>(wy) - static_cast<long double>(g.worldYMin);
    return MappedPoint{g.viewLeft + roundEven(dx * static_cast<long double>(g.scaleX)),
                       g.viewTop + roundEven(dy * static_cast<long double>(g.scaleY))};
}

bool isFinite(const MappedPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

PixelRect viewportOf(const GraphicsScreen& g) { return PixelRect{g.viewLeft, g.viewTop, g.viewRight, g.viewBottom}; }

void drawMappedLine(GraphicsScreen& g, MappedPoint first, MappedPoint second, bool foreground, LineStyle style,
                    unsigned& stylePosition) {
    if (!isFinite(first) || !isFinite(second)) return;
    if (const auto line = clipLine(viewportOf(g), first, second)) {
        tracePixelLine(g, *line, foreground, style, stylePosition);
    }
}

float scaleOf(int pixelSpan, float worldMin, float worldMax) {
    const long double scale = static_cast<long double>(pixelSpan) /
                              (static_cast<long double>(worldMax) - static_cast<long double>(worldMin));
    if (std::fabs(scale) >= floatOverflowEdge) fail("Overflow");
    return static_cast<float>(scale);
}

}  // namespace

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

void setGraphicsMode(GraphicsScreen& g) {
    g.bits.fill(0);
    g.cursor = TextCursor{};
    g.modeSet = true;
    g.viewLeft = 0;
    g.viewTop = 0;
    g.viewRight = rasterWidth - 1;
    g.viewBottom = rasterHeight - 1;
    g.windowSet = false;
    g.worldXMin = g.worldYMin = g.worldXMax = g.worldYMax = 0;
    g.scaleX = g.scaleY = 0;
}

void setViewport(GraphicsScreen& g, std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    requireMode(g);
    const auto onScreen = [](std::int16_t v, int limit) { return v >= 0 && v < limit; };
    if (x1 == x2 || y1 == y2 || !onScreen(x1, rasterWidth) || !onScreen(x2, rasterWidth) ||
        !onScreen(y1, rasterHeight) || !onScreen(y2, rasterHeight)) {
        fail("Illegal function call");
    }
    g.viewLeft = std::min(x1, x2);
    g.viewRight = std::max(x1, x2);
    g.viewTop = std::min(y1, y2);
    g.viewBottom = std::max(y1, y2);
}

void setWindow(GraphicsScreen& g, float x1, float y1, float x2, float y2) {
    requireMode(g);
    // An undefined corner orders with nothing, so it makes no rectangle either.
    if (x1 == x2 || y1 == y2 || std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) {
        fail("Illegal function call");
    }
    const float xMin = std::min(x1, x2), xMax = std::max(x1, x2);
    const float yMin = std::min(y1, y2), yMax = std::max(y1, y2);
    const float scaleX = scaleOf(g.viewRight - g.viewLeft, xMin, xMax);
    const float scaleY = scaleOf(g.viewBottom - g.viewTop, yMin, yMax);
    g.worldXMin = xMin;
    g.worldXMax = xMax;
    g.worldYMin = yMin;
    g.worldYMax = yMax;
    g.scaleX = scaleX;
    g.scaleY = scaleY;
    g.windowSet = true;
}

void locateCursor(GraphicsScreen& g, std::int16_t row, std::int16_t column) {
    if (row < 1 || row > screenRows || column < 1 || column > screenColumns) fail("Illegal function call");
    g.cursor = TextCursor{row, column};
}

void drawLine(GraphicsScreen& g, float x1, float y1, float x2, float y2, std::int16_t colour, LineStyle style) {
    requireMode(g);
    unsigned stylePosition = 0;
    drawMappedLine(g, mapPoint(g, x1, y1), mapPoint(g, x2, y2), lightsForeground(colour), style, stylePosition);
}

void drawBox(GraphicsScreen& g, float x1, float y1, float x2, float y2, std::int16_t colour, LineStyle style) {
    requireMode(g);
    const MappedPoint a = mapPoint(g, x1, y1);
    const MappedPoint b = mapPoint(g, x2, y2);
    const bool foreground = lightsForeground(colour);
    unsigned stylePosition = 0;
    drawMappedLine(g, {a.x, b.y}, {b.x, b.y}, foreground, style, stylePosition);
    drawMappedLine(g, {a.x, a.y}, {b.x, a.y}, foreground, style, stylePosition);
    drawMappedLine(g, {b.x, a.y}, {b.x, b.y}, foreground, style, stylePosition);
    drawMappedLine(g, {a.x, a.y}, {a.x, b.y}, foreground, style, stylePosition);
}

}  // namespace bodeplot
