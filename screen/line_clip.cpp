#include "screen/line_clip.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace bodeplot {

namespace {

// Below this magnitude a product of two coordinate differences (each under
// 2^30) and its doubled numerator stay well inside 64 bits.
constexpr long double exactRange = 536870912.0L;  // 2^29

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
unsigned sidesOf(const PixelRect& view, const Point<Number>& p) {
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
    long double operator()(long double otherP, long double otherQ, long double alongP, long double alongQ,
                           long double boundary) const {
        if (std::fabs(boundary - alongP) <= std::fabs(boundary - alongQ)) {
            return otherP + std::round((otherQ - otherP) * ((boundary - alongP) / (alongQ - alongP)));
        }
        return otherQ + std::round((otherP - otherQ) * ((boundary - alongQ) / (alongP - alongQ)));
    }
};

// Cuts p and q down to the viewport; false when nothing of the line is in it.
// `exchanged` tells whether p now holds what is left of the second point.
template <class Number, class Cut>
bool cutToView(const PixelRect& view, Point<Number>& p, Point<Number>& q, bool& exchanged, Cut cut) {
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
std::optional<ClippedLine> clipIn(const PixelRect& view, Point<Number> first, Point<Number> second, Cut cut) {
    const bool secondWasOutside = sidesOf(view, second) != 0;
    bool exchanged = false;
    if (!cutToView(view, first, second, exchanged, cut)) return std::nullopt;
    if (exchanged) std::swap(first, second);
    // Both points now lie in the viewport, so they fit in an int.
    return ClippedLine{static_cast<int>(first.x), static_cast<int>(first.y), static_cast<int>(second.x),
                       static_cast<int>(second.y), secondWasOutside};
}

bool withinExactRange(const MappedPoint& p) {
    return std::fabs(p.x) <= exactRange && std::fabs(p.y) <= exactRange;
}

}  // namespace

std::optional<ClippedLine> clipLine(const PixelRect& view, MappedPoint first, MappedPoint second) {
    if (withinExactRange(first) && withinExactRange(second)) {
        using Exact = Point<std::int64_t>;
        return clipIn(view, Exact{static_cast<std::int64_t>(first.x), static_cast<std::int64_t>(first.y)},
                      Exact{static_cast<std::int64_t>(second.x), static_cast<std::int64_t>(second.y)}, ExactCut{});
    }
    using Far = Point<long double>;
    return clipIn(view, Far{first.x, first.y}, Far{second.x, second.y}, FarCut{});
}

}  // namespace bodeplot
