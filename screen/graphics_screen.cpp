/*
 * Keeps the graphics raster, one bit per pixel, and draws character cells, lines and boxes into
 * it. A line's world coordinates pass through the pen's two axis mappings to whole pixels, are
 * clipped to the viewport and then traced. Coordinates that mapQuickly accepts stay in integers on
 * the way; the rest take the extended-precision route to the same pixels. The calls build on each
 * other: setGraphicsMode comes first, then setViewport, then setWindow, whose scales come from the
 * viewport of that moment, and then the pens, which copy the mappings.
 */
#include "screen/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/run_end.h"
#include "screen/font8x8.h"
#include "screen/line_clip.h"
#include "screen/pixel_line.h"

namespace bodeplot {

namespace {

// The smallest magnitude that no longer rounds to a finite float.
constexpr double floatOverflowEdge = 0x1.ffffffp+127;

void requireMode(const GraphicsScreen& g) {
    if (!g.modeSet) fail("Illegal function call");
}

// Only the low byte of the colour counts: 256 draws in the background, while -1 (low byte 0xFF)
// draws in the foreground.
bool lightsForeground(std::int16_t colour) { return (colour & 0xFF) != 0; }

PixelBounds viewportOf(const GraphicsScreen& g) {
    return PixelBounds{g.viewLeft, g.viewTop, g.viewRight, g.viewBottom};
}

// All four edges belong to the viewport: with a right edge of 588, x = 588 is inside and 589 is
// not.
bool inside(const PixelBounds& view, const PixelPoint& p) {
    return p.x >= view.left && p.x <= view.right && p.y >= view.top && p.y <= view.bottom;
}

// Every curve segment comes through here, hence inline. `trace` takes the
// line as clipped.
template <class Trace>
inline void clipPixelLine(const PixelBounds& view, PixelPoint first, PixelPoint second, Trace trace) {
    // Nearly every line of a plot lies wholly inside: nothing to clip.
    ClippedLine line{static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(second.x),
                     static_cast<int>(second.y), false};
    // With both ends inside, `line` keeps the ends set above and clipLine is not called. Otherwise
    // clipLine fills it, and a false result means there is nothing to trace.
    if ((inside(view, first) && inside(view, second)) || clipLine(view, first, second, line)) trace(line);
}

inline void drawPixelLine(GraphicsScreen& g, const PixelBounds& view, PixelPoint first, PixelPoint second,
                          bool foreground, LineStyle style, unsigned& stylePosition) {
    clipPixelLine(view, first, second,
                  [&](const ClippedLine& line) { tracePixelLine(g, line, foreground, style, stylePosition); });
}

// Lines near the screen (all of a plot's but far-off phases) clip in
// integers; a coordinate that is infinite or undefined draws nothing.
template <class Trace>
void clipMappedLine(const PixelBounds& view, ExtendedFloat x1, ExtendedFloat y1, ExtendedFloat x2, ExtendedFloat y2,
                    Trace trace) {
    if (withinExactRange(x1) && withinExactRange(y1) && withinExactRange(x2) && withinExactRange(y2)) {
        // mapExtended has already rounded these to whole values, so the conversion drops no
        // fraction.
        clipPixelLine(view, PixelPoint{wholeNumber(x1), wholeNumber(y1)}, PixelPoint{wholeNumber(x2), wholeNumber(y2)},
                      trace);
        return;
    }
    ClippedLine line;
    // The finite tests stand before clipLine so that it never computes with an infinity or a NaN;
    // `line` is read only once clipLine has returned true.
    if (extended::isFinite(x1) && extended::isFinite(y1) && extended::isFinite(x2) && extended::isFinite(y2) &&
        clipLine(view, MappedPoint{x1, y1}, MappedPoint{x2, y2}, line)) {
        trace(line);
    }
}

void drawMappedLine(GraphicsScreen& g, ExtendedFloat x1, ExtendedFloat y1, ExtendedFloat x2, ExtendedFloat y2,
                    bool foreground, LineStyle style, unsigned& stylePosition) {
    clipMappedLine(viewportOf(g), x1, y1, x2, y2,
                   [&](const ClippedLine& line) { tracePixelLine(g, line, foreground, style, stylePosition); });
}

// Without a window, world coordinates are pixels.
AxisMapping xMapping(const GraphicsScreen& g) {
    // Without a window the view start is 0, not viewLeft, so coordinates count from the screen's
    // corner and the viewport only clips. They still round, ties to even: 10.5 gives pixel 10 and
    // 11.5 gives 12.
    return g.windowSet ? axisMapping(g.worldXMin, g.scaleX, g.viewLeft) : axisMapping(0, 1, 0);
}
AxisMapping yMapping(const GraphicsScreen& g) {
    // The smallest world y falls on the top edge, so y grows down the screen; data that should
    // rise must be turned over before it comes here.
    return g.windowSet ? axisMapping(g.worldYMin, g.scaleY, g.viewTop) : axisMapping(0, 1, 0);
}

// Pixels per world unit. pixelSpan is last pixel minus first, so worldMax lands on the last pixel
// itself: 48 to 588 over a world of 48 to 588 gives 540 / 540 = 1, the scale mapQuickly needs. The
// two world ends must differ, which setWindow checks.
float scaleOf(int pixelSpan, float worldMin, float worldMax) {
    const ExtendedFloat span = ExtendedFloat{worldMax} - ExtendedFloat{worldMin};
    const ExtendedFloat scale = static_cast<ExtendedFloat>(pixelSpan) / span;
    // Tested before the cast, since a very narrow world span can give a scale that no finite float
    // holds.
    if (extended::abs(scale) >= ExtendedFloat{floatOverflowEdge}) fail("Overflow");
    return static_cast<float>(scale);
}

}  // namespace

// Row and column count from 1 and are not checked here. A cell is one byte wide and eight raster
// rows high: row 2, column 3 starts at raster row 8, byte 2. The whole byte is replaced, so line
// pixels under the cell are lost.
void putCell(GraphicsScreen& g, int row, int column, char c) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    const int top = 8 * (row - 1);
    for (int dy = 0; dy < 8; ++dy) {
        g.bits[static_cast<std::size_t>((top + dy) * rasterRowBytes + (column - 1))] =
            glyph[static_cast<std::size_t>(dy)];
    }
    g.characters[static_cast<std::size_t>((row - 1) * screenColumns + (column - 1))] = c;
}

// Moves the raster and the character codes up together by one text row, so that the two stay in
// step. Rows below textAreaRows are left alone, and so is the cursor. The source and target
// overlap, hence memmove.
void scrollTextArea(GraphicsScreen& g) {
    constexpr std::size_t textRowBytes = 8 * rasterRowBytes;
    std::uint8_t* rows = g.bits.data();
    std::memmove(rows, rows + textRowBytes, (textAreaRows - 1) * textRowBytes);
    std::fill_n(rows + (textAreaRows - 1) * textRowBytes, textRowBytes, std::uint8_t{0});
    char* characters = g.characters.data();
    std::memmove(characters, characters + screenColumns, (textAreaRows - 1) * screenColumns);
    std::fill_n(characters + (textAreaRows - 1) * screenColumns, screenColumns, '\0');
}

void setGraphicsMode(GraphicsScreen& g) {
    g.bits.fill(0);
    g.characters.fill('\0');
    g.cursor = TextCursor{};
    g.modeSet = true;
    g.viewLeft = 0;
    g.viewTop = 0;
    g.viewRight = rasterWidth - 1;
    g.viewBottom = rasterHeight - 1;
    g.windowSet = false;
    g.worldXMin = g.worldYMin = g.worldXMax = g.worldYMax = 0;
    // Not read while windowSet is false; setWindow puts in real scales.
    g.scaleX = g.scaleY = 0;
}

// Corners may come in either order, and a refused call leaves the old viewport in place. An
// existing window keeps its world limits and scales, though the mappings use the new left and top
// edges at once, so set the window again after a change of size.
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
    // Both scales are worked out before any field is written, so an overflow in either leaves the
    // former window whole.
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

// The pen holds copies of the mappings, so a later setViewport or setWindow does not reach it,
// while clipping reads the viewport at drawing time. Take a new pen after either call.
LinePen linePen(const GraphicsScreen& g, std::int16_t colour, LineStyle style) {
    requireMode(g);
    return LinePen{xMapping(g), yMapping(g), lightsForeground(colour), style};
}

void drawLineWith(GraphicsScreen& g, const LinePen& pen, float x1, float y1, float x2, float y2) {
    unsigned stylePosition = 0;
    PixelPoint a, b;
    // The chain stops at the first coordinate that has no quick mapping and leaves later ones
    // unset, so the other branch maps all four afresh and uses neither a nor b.
    if (mapQuickly(x1, pen.x, a.x) && mapQuickly(y1, pen.y, a.y) && mapQuickly(x2, pen.x, b.x) &&
        mapQuickly(y2, pen.y, b.y)) {
        drawPixelLine(g, viewportOf(g), a, b, pen.foreground, pen.style, stylePosition);
    } else {
        drawMappedLine(g, mapExtended(x1, pen.x), mapExtended(y1, pen.y), mapExtended(x2, pen.x),
                       mapExtended(y2, pen.y), pen.foreground, pen.style, stylePosition);
    }
}

namespace {

// Each line from point k to point k + 1 of the points (x[k], y[k]) in turn,
// clipped, to `trace`; each point mapped once for the two lines it ends.
template <class Trace>
void traceSegments(const PixelBounds view, const LinePen pen, const float* x, const float* y, std::size_t count,
                   Trace trace) {
    PixelPoint from{0, 0};
    // Point 0 is read unconditionally; both callers have already returned for fewer than two
    // points.
    bool fromQuick = mapQuickly(x[0], pen.x, from.x) && mapQuickly(y[0], pen.y, from.y);
    for (std::size_t k = 0; k + 1 < count; ++k) {
        PixelPoint to{0, 0};
        const bool toQuick = mapQuickly(x[k + 1], pen.x, to.x) && mapQuickly(y[k + 1], pen.y, to.y);
        if (fromQuick && toQuick) {
            clipPixelLine(view, from, to, trace);
        } else {
            // The fallback is chosen for each segment, so one far-off point slows only the two
            // lines that meet in it. Both ends are mapped again, as `from` or `to` may be unset.
            clipMappedLine(view, mapExtended(x[k], pen.x), mapExtended(y[k], pen.y), mapExtended(x[k + 1], pen.x),
                           mapExtended(y[k + 1], pen.y), trace);
        }
        from = to;
        fromQuick = toQuick;
    }
}

}  // namespace

void drawLinesWith(GraphicsScreen& g, const LinePen& linesPen, const float* x, const float* y, std::size_t count) {
    if (count < 2) return;
    // Copies the loop can keep in registers: the raster is written a byte
    // at a time, and a byte written could be any object read through a
    // reference, as far as the compiler knows. Drawing changes no viewport.
    const LinePen pen = linesPen;
    traceSegments(viewportOf(g), pen, x, y, count, [&](const ClippedLine& line) {
        // Declared inside the callback, so each segment starts the style pattern afresh, as
        // separate drawLineWith calls would.
        unsigned stylePosition = 0;
        tracePixelLine(g, line, pen.foreground, pen.style, stylePosition);
    });
}

void drawPathWith(GraphicsScreen& g, const LinePen& linesPen, const float* x, const float* y, std::size_t count) {
    if (count < 2) return;
    const LinePen pen = linesPen;
    // One path state outlives all the segments, unlike the position in drawLinesWith, which starts
    // again for each line.
    PathStyle path;
    traceSegments(viewportOf(g), pen, x, y, count,
                  [&](const ClippedLine& line) { tracePixelPath(g, line, pen.foreground, pen.style, path); });
}

void drawLine(GraphicsScreen& g, float x1, float y1, float x2, float y2, std::int16_t colour, LineStyle style) {
    drawLineWith(g, linePen(g, colour, style), x1, y1, x2, y2);
}

// Maps each corner coordinate once, always in extended precision, and shares the values between
// the sides so that they meet exactly. One stylePosition is handed through all four sides, so keep
// their order: it can decide where a broken pattern falls.
void drawBox(GraphicsScreen& g, float x1, float y1, float x2, float y2, std::int16_t colour, LineStyle style) {
    requireMode(g);
    const AxisMapping mx = xMapping(g), my = yMapping(g);
    const ExtendedFloat ax = mapExtended(x1, mx), ay = mapExtended(y1, my);
    const ExtendedFloat bx = mapExtended(x2, mx), by = mapExtended(y2, my);
    const bool foreground = lightsForeground(colour);
    unsigned stylePosition = 0;
    drawMappedLine(g, ax, by, bx, by, foreground, style, stylePosition);
    drawMappedLine(g, ax, ay, bx, ay, foreground, style, stylePosition);
    drawMappedLine(g, bx, ay, bx, by, foreground, style, stylePosition);
    drawMappedLine(g, ax, ay, ax, by, foreground, style, stylePosition);
}

}  // namespace bodeplot
