#pragma once
// The one number type of all extended-precision arithmetic: the x86
// extended format, a 64-bit significand with round to nearest, ties to even.
// Where long double is that format (x86-64) it is long double itself, at no
// cost; elsewhere (WebAssembly, where long double has a 113-bit significand)
// it is SoftExtended, which gives the same bits in software. Building with
// BODEPLOT_SOFT_EXTENDED=1 takes the software type on x86-64 as well, which
// lets the two be compared.
//
// Code that uses it writes ExtendedFloat{...} or static_cast<ExtendedFloat>
// for a widening, static_cast<float> (double, an integer) for a narrowing,
// and the functions of namespace extended below instead of <cmath>'s.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numeric/soft_extended.h"

#ifndef BODEPLOT_SOFT_EXTENDED
#if LDBL_MANT_DIG == 64
#define BODEPLOT_SOFT_EXTENDED 0
#else
#define BODEPLOT_SOFT_EXTENDED 1
#endif
#endif
#if !BODEPLOT_SOFT_EXTENDED && LDBL_MANT_DIG != 64
#error "long double is not the x86 extended format here: build with BODEPLOT_SOFT_EXTENDED=1"
#endif

namespace bodeplot {

#if BODEPLOT_SOFT_EXTENDED
using ExtendedFloat = SoftExtended;
#else
using ExtendedFloat = long double;
#endif

inline constexpr bool softExtended = BODEPLOT_SOFT_EXTENDED != 0;

namespace extended {

#if BODEPLOT_SOFT_EXTENDED
inline ExtendedFloat abs(ExtendedFloat x) { return soft::abs(x); }
inline bool isFinite(ExtendedFloat x) { return soft::isFinite(x); }
inline ExtendedFloat rint(ExtendedFloat x) { return soft::rint(x); }
inline ExtendedFloat round(ExtendedFloat x) { return soft::round(x); }
inline std::int64_t llrint(ExtendedFloat x) { return soft::llrint(x); }
inline ExtendedFloat log(ExtendedFloat x) { return soft::log(x); }
#else
inline ExtendedFloat abs(ExtendedFloat x) { return std::fabs(x); }
// A finite value less itself is zero; an infinity or a NaN gives a NaN, the
// one value unequal to itself. Tested so rather than with isfinite, which
// compares with the largest long double: a ten-byte constant, loaded from
// memory at every check, and slow to load.
inline bool isFinite(ExtendedFloat x) {
    const ExtendedFloat difference = x - x;
    return difference == difference;
}
// In the default rounding mode: ties to even.
inline ExtendedFloat rint(ExtendedFloat x) { return std::rint(x); }
// Halves away from zero.
inline ExtendedFloat round(ExtendedFloat x) { return std::round(x); }
inline std::int64_t llrint(ExtendedFloat x) { return std::llrint(x); }
inline ExtendedFloat log(ExtendedFloat x) { return std::log(x); }
#endif

// digits x 10^power, correctly rounded; for any power.
ExtendedFloat fromDecimal(std::uint64_t digits, std::int64_t power);

#if LDBL_MANT_DIG == 64
// Between long double and ExtendedFloat, bit for bit, where long double is
// the x86 extended format: for tests and checks.
#if BODEPLOT_SOFT_EXTENDED
inline ExtendedFloat fromLongDouble(long double v) { return soft::fromLongDouble(v); }
inline long double toLongDouble(ExtendedFloat x) { return soft::toLongDouble(x); }
#else
inline ExtendedFloat fromLongDouble(long double v) { return v; }
inline long double toLongDouble(ExtendedFloat x) { return x; }
#endif
#endif

}  // namespace extended
}  // namespace bodeplot
