#pragma once
// Clipping a line between two mapped points to the viewport.
//
// Points are cut onto the first boundary they lie beyond, in the order left,
// right, top, bottom; the cut coordinate moves by the exact quotient of the
// line's slope, rounded half away from zero. Mapped points may lie anywhere a
// long double reaches: while all coordinates stay within a few hundred
// million pixels the quotients are computed exactly in 64-bit integers;
// beyond that in long double, measured from the endpoint nearer the boundary
// so that a far-off point (a phase of 1E30 degrees) still cuts the line
// where it meets the screen.
#include <optional>

namespace bodeplot {

// Integer-valued coordinates of a mapped point; finite.
struct MappedPoint {
    long double x, y;
};

struct PixelRect {
    int left, top, right, bottom;  // all four included
};

struct ClippedLine {
    int x1, y1;  // what is left of the first point
    int x2, y2;  // what is left of the second point
    bool secondWasOutside;
};

// The part of the line first..second inside `view`, or nothing when none is.
std::optional<ClippedLine> clipLine(const PixelRect& view, MappedPoint first, MappedPoint second);

}  // namespace bodeplot
