#include "screen/line_clip.h"

#include <cmath>
#include <utility>

namespace bodeplot {

namespace {

// A cut puts the point on a boundary for good, and each of the two points
// can be cut at most once per side; more steps than that mean rounding far
// outside the screen went astray, and the line is dropped.
constexpr int maxCuts = 16;

enum Side : unsigned { leftOf = 1u, rightOf = 2u, above = 4u, below = 8u };

template <class Number>
struct Point {
    Number x, y;
};

template <class Number>
unsigned sidesOf(const PixelBounds& view, const Point<Number>& p) {
    unsigned sides = 0;
    if (p.x < view.left) sides |= leftOf;
    if (p.x > view.right) sides |= rightOf;
    if (p.y < view.top) sides |= above;
    if (p.y > view.bottom) sides |= below;
    return sides;
}

// numerator / denominator rounded to the nearest integer, halves away from zero.
std::int64_t quotientHalfAway(std::int64_t numerator, std::int64_t denominator) {
    const bool negative = (numerator < 0) != (denominator < 0);
    const auto n = static_cast<std::uint64_t>(numerator < 0 ? -numerator : numerator);
    const auto d = static_cast<std::uint64_t>(denominator < 0 ? -denominator : denominator);
    const auto q = static_cast<std::int64_t>((2 * n + d) / (2 * d));
    return negative ? -q : q;
}

// The other coordinate of P once P moves along its line to Q until its own
// coordinate reaches the boundary b. P lies beyond b and Q does not, so the
// two differ along the axis and the denominator is never zero.
struct ExactCut {
    std::int64_t operator()(std::int64_t otherP, std::int64_t otherQ, std::int64_t alongP, std::int64_t alongQ,
                            std::int64_t boundary) const {
        return otherP + quotientHalfAway((otherQ - otherP) * (boundary - alongP), alongQ - alongP);
    }
};

// The same cut far outside the screen. Measuring from the endpoint nearer
// the boundary keeps the rounding error to a tiny fraction of the distance
// from that endpoint, instead of a fraction of a huge coordinate.
struct FarCut {
    ExtendedFloat operator()(ExtendedFloat otherP, ExtendedFloat otherQ, ExtendedFloat alongP, ExtendedFloat alongQ,
                             ExtendedFloat boundary) const {
        if (extended::abs(boundary - alongP) <= extended::abs(boundary - alongQ)) {
            return otherP + extended::round((otherQ - otherP) * ((boundary - alongP) / (alongQ - alongP)));
        }
        return otherQ + extended::round((otherP - otherQ) * ((boundary - alongQ) / (alongP - alongQ)));
    }
};

// Cuts p and q down to the viewport; false when nothing of the line is in it.
// `exchanged` tells whether p now holds what is left of the second point.
template <class Number, class Cut>
bool cutToView(const PixelBounds& view, Point<Number>& p, Point<Number>& q, bool& exchanged, Cut cut) {
    for (int step = 0; step <= maxCuts; ++step) {
        unsigned sidesP = sidesOf(view, p);
        unsigned sidesQ = sidesOf(view, q);
        if ((sidesP | sidesQ) == 0) return true;
        if ((sidesP & sidesQ) != 0) return false;
        if (sidesP == 0) {
            std::swap(p, q);
            std::swap(sidesP, sidesQ);
            exchanged = !exchanged;
        }
        if (sidesP & leftOf) {
            p.y = cut(p.y, q.y, p.x, q.x, Number(view.left));
            p.x = Number(view.left);
        } else if (sidesP & rightOf) {
            p.y = cut(p.y, q.y, p.x, q.x, Number(view.right));
            p.x = Number(view.right);
        } else if (sidesP & above) {
            p.x = cut(p.x, q.x, p.y, q.y, Number(view.top));
            p.y = Number(view.top);
        } else {
            p.x = cut(p.x, q.x, p.y, q.y, Number(view.bottom));
            p.y = Number(view.bottom);
        }
    }
    return false;
}

template <class Number, class Cut>
bool clipIn(const PixelBounds& view, Point<Number> first, Point<Number> second, Cut cut, ClippedLine& line) {
    const bool secondWasOutside = sidesOf(view, second) != 0;
    bool exchanged = false;
    if (!cutToView(view, first, second, exchanged, cut)) return false;
    if (exchanged) std::swap(first, second);
    // Both points now lie in the viewport, so they fit in an int.
    const auto whole = [](Number v) { return static_cast<int>(static_cast<double>(v)); };
    line = ClippedLine{whole(first.x), whole(first.y), whole(second.x), whole(second.y), secondWasOutside};
    return true;
}

bool bothWithinExactRange(const MappedPoint& p) { return withinExactRange(p.x) && withinExactRange(p.y); }

}  // namespace

bool clipLine(const PixelBounds& view, PixelPoint first, PixelPoint second, ClippedLine& line) {
    using Exact = Point<std::int64_t>;
    return clipIn(view, Exact{first.x, first.y}, Exact{second.x, second.y}, ExactCut{}, line);
}

bool clipLine(const PixelBounds& view, MappedPoint first, MappedPoint second, ClippedLine& line) {
    if (bothWithinExactRange(first) && bothWithinExactRange(second)) {
        return clipLine(view, PixelPoint{wholeNumber(first.x), wholeNumber(first.y)},
                        PixelPoint{wholeNumber(second.x), wholeNumber(second.y)}, line);
    }
    using Far = Point<ExtendedFloat>;
    return clipIn(view, Far{first.x, first.y}, Far{second.x, second.y}, FarCut{}, line);
}

}  // namespace bodeplot
