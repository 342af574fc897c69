#pragma once
// Clipping a line between two mapped points to the viewport.
//
// Points are cut onto the first boundary they lie beyond, in the order left,
// right, top, bottom; the cut coordinate moves by the exact quotient of the
// line's slope, rounded half away from zero. Mapped points may lie anywhere an
// extended value reaches: while all coordinates stay within a few hundred
// million pixels the quotients are computed exactly in 64-bit integers;
// beyond that in extended precision, measured from the endpoint nearer the boundary
// so that a far-off point (a phase of 1E30 degrees) still cuts the line
// where it meets the screen.
#include <cmath>
#include <cstdint>

#include "numeric/extended_float.h"

namespace bodeplot {

// Integer-valued coordinates of a mapped point; finite.
struct MappedPoint {
    ExtendedFloat x, y;
};

// A mapped point whose coordinates both lie within +-exactClipRange.
struct PixelPoint {
    std::int64_t x, y;
};
// Products of two coordinate differences (each under 2^30) and their
// doubled numerators stay well inside 64 bits.
inline constexpr std::int64_t exactClipRange = std::int64_t{1} << 29;

inline bool withinExactRange(ExtendedFloat v) { return extended::abs(v) <= ExtendedFloat{exactClipRange}; }

// An integer-valued coordinate within the exact range as an integer. Going
// through double is exact here and spares the x87 its rounding-mode switch.
inline std::int64_t wholeNumber(ExtendedFloat v) { return static_cast<std::int64_t>(static_cast<double>(v)); }

struct PixelBounds {
    int left, top, right, bottom;  // all four included
};

struct ClippedLine {
    int x1, y1;  // what is left of the first point
    int x2, y2;  // what is left of the second point
    bool secondWasOutside;
};

// Puts the part of the line first..second inside `view` in `line`; false
// when no part is inside.
bool clipLine(const PixelBounds& view, PixelPoint first, PixelPoint second, ClippedLine& line);
bool clipLine(const PixelBounds& view, MappedPoint first, MappedPoint second, ClippedLine& line);

}  // namespace bodeplot
