#pragma once
// World coordinates to pixels, one axis at a time: pixel = view start +
// R((world - world minimum) x scale), the difference and the product in
// extended precision and R rounding to nearest with ties to even.
#include <cmath>
#include <cstdint>

#include "numeric/extended_float.h"

namespace bodeplot {

struct AxisMapping {
    float worldMin;
    float scale;
    int viewStart;
    // A scale of 1 and a whole-number origin below 2^24: the plot's own
    // window, where world and pixel coincide.
    bool unitScale;
};

inline AxisMapping axisMapping(float worldMin, float scale, int viewStart) {
    // Below 2^24 the conversion to int is defined and exact for whole numbers.
    const bool unit = scale == 1.0f && std::fabs(worldMin) < 0x1p24f &&
                      static_cast<float>(static_cast<std::int32_t>(worldMin)) == worldMin;
    return AxisMapping{worldMin, scale, viewStart, unit};
}

// The rule itself; rint rounds ties to even.
// The result is integer-valued, and infinite or undefined for such input.
inline ExtendedFloat mapExtended(float world, const AxisMapping& m) {
    const ExtendedFloat offset = ExtendedFloat{world} - ExtendedFloat{m.worldMin};
    return m.viewStart + extended::rint(offset * ExtendedFloat{m.scale});
}

// The same pixel by a quicker road, when there is one: with a unit scale and
// a coordinate below 2^24 the product is the difference itself. Its rounding
// to double cannot move it onto or across a half: a coordinate with a half
// in it has no bits below 2^-24, so one just beside a half lies at least
// 2^-24 from it, more than half a unit in the last place of a difference
// below 2^25; exact halves are held exactly. So R of the double difference
// is R of the exact one, as is R of the extended one. Adding and taking away
// 1.5 x 2^52 rounds a double below 2^51 to a whole number, ties to even.
inline bool mapQuickly(float world, const AxisMapping& m, std::int64_t& pixel) {
    if (!m.unitScale || !(std::fabs(world) < 0x1p24f)) return false;
    constexpr double shift = 0x1.8p52;
    const double offset = static_cast<double>(world) - static_cast<double>(m.worldMin);
    pixel = m.viewStart + static_cast<std::int64_t>((offset + shift) - shift);
    return true;
}

}  // namespace bodeplot
