#pragma once
// The x86 extended format done in integers, for targets whose long double is
// something else: a sign, a 15-bit biased exponent and a 64-bit significand
// that holds its integer bit, with subnormal values, infinities and NaNs.
// Every operation rounds to nearest, ties to even, exactly as the x87 unit
// does with its precision set to 64 bits, and gives the same bits: NaNs
// included (an invalid operation gives the negative quiet NaN whose
// significand is 0xC000000000000000; a NaN operand comes back quieted).
//
// Only the encodings the format defines for these classes are produced, and
// only they are expected as operands (no pseudo-denormals, unnormals or
// pseudo-NaNs). The operations are those the program's rules use.
#include <cfloat>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "numeric/bit_copy.h"

namespace bodeplot {

namespace soft {
__extension__ typedef unsigned __int128 Wide;
}  // namespace soft

struct SoftExtended;

namespace soft {
constexpr int exponentBias = 16383;
constexpr std::uint16_t exponentMask = 0x7FFF;
constexpr std::uint16_t signBit = 0x8000;
constexpr std::uint64_t integerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t quietBit = std::uint64_t{1} << 62;
// The power of two of the significand's lowest bit for a biased exponent of
// zero: value = significand x 2^(max(E, 1) - lowestBitBias).
constexpr int lowestBitBias = exponentBias + 63;

constexpr SoftExtended pack(bool negative, int exponent, Wide significand);
constexpr SoftExtended add(SoftExtended a, SoftExtended b);
constexpr SoftExtended subtract(SoftExtended a, SoftExtended b);
constexpr SoftExtended multiply(SoftExtended a, SoftExtended b);
constexpr SoftExtended divide(SoftExtended a, SoftExtended b);
constexpr SoftExtended negated(SoftExtended x);
constexpr bool equal(SoftExtended a, SoftExtended b);
constexpr bool less(SoftExtended a, SoftExtended b);
}  // namespace soft

struct SoftExtended {
    std::uint64_t significand = 0;   // with its integer bit, as the format stores it
    std::uint16_t signExponent = 0;  // the sign in bit 15, the biased exponent below it

    constexpr SoftExtended() = default;
    // Every integer of up to 64 bits is held exactly.
    template <std::integral I>
    constexpr SoftExtended(I v);  // implicit, as for long double
    SoftExtended(float v);
    SoftExtended(double v);
    // On a target whose long double is another format this would round
    // silently: a long double is never converted implicitly.
    SoftExtended(long double) = delete;

    explicit operator float() const;
    explicit operator double() const;
    // Truncated towards zero; a NaN, an infinity or a value out of 64-bit
    // range gives the integer indefinite, -2^63, before any narrowing. Not to
    // bool, which would truncate where a long double tests for nonzero.
    template <std::integral I>
    requires(!std::same_as<I, bool>) explicit operator I() const;

    static constexpr SoftExtended fromBits(std::uint16_t signExponent, std::uint64_t significand) {
        SoftExtended x;
        x.signExponent = signExponent;
        x.significand = significand;
        return x;
    }

    // Hidden friends: an integer or a float meets an extended value as one.
    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return soft::add(a, b); }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return soft::subtract(a, b); }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return soft::multiply(a, b); }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return soft::divide(a, b); }
    friend constexpr SoftExtended operator-(SoftExtended a) { return soft::negated(a); }
    friend constexpr SoftExtended& operator+=(SoftExtended& a, SoftExtended b) { return a = a + b; }
    friend constexpr SoftExtended& operator-=(SoftExtended& a, SoftExtended b) { return a = a - b; }
    friend constexpr SoftExtended& operator*=(SoftExtended& a, SoftExtended b) { return a = a * b; }
    friend constexpr SoftExtended& operator/=(SoftExtended& a, SoftExtended b) { return a = a / b; }
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return soft::equal(a, b); }
    friend constexpr bool operator!=(SoftExtended a, SoftExtended b) { return !soft::equal(a, b); }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return soft::less(a, b); }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return soft::less(b, a); }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) { return soft::less(a, b) || soft::equal(a, b); }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) { return soft::less(b, a) || soft::equal(a, b); }
};

namespace soft {

constexpr std::uint16_t biasedExponent(SoftExtended x) { return x.signExponent & exponentMask; }
constexpr bool isNegative(SoftExtended x) { return (x.signExponent & signBit) != 0; }
constexpr bool isNaN(SoftExtended x) { return biasedExponent(x) == exponentMask && x.significand != integerBit; }
constexpr bool isInfinity(SoftExtended x) { return biasedExponent(x) == exponentMask && x.significand == integerBit; }
constexpr bool isSpecial(SoftExtended x) { return biasedExponent(x) == exponentMask; }
constexpr bool isZero(SoftExtended x) { return x.significand == 0; }
constexpr int effectiveExponent(SoftExtended x) {
    const int e = biasedExponent(x);
    return e == 0 ? 1 : e;
}

constexpr SoftExtended zero(bool negative) { return SoftExtended::fromBits(negative ? signBit : 0, 0); }
constexpr SoftExtended infinity(bool negative) {
    return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? signBit : 0) | exponentMask), integerBit);
}
// What an invalid operation gives: the "real indefinite".
constexpr SoftExtended defaultNaN() { return SoftExtended::fromBits(signBit | exponentMask, integerBit | quietBit); }
constexpr SoftExtended quieted(SoftExtended x) {
    x.significand |= quietBit;
    return x;
}

constexpr int leadingZeros(std::uint64_t x) { return __builtin_clzll(x); }  // x != 0
constexpr int leadingZeros(Wide x) {                                        // x != 0
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? leadingZeros(high) : 64 + leadingZeros(static_cast<std::uint64_t>(x));
}

// x shifted right by n, with any bit shifted out kept in the lowest bit.
constexpr Wide shiftRightSticky(Wide x, int n) {
    if (n <= 0) return x;
    if (n >= 128) return x != 0 ? 1 : 0;
    return (x >> n) | ((x << (128 - n)) != 0 ? 1 : 0);
}

// significand x 2^exponent rounded to the format: the one rounding that
// every operation ends with. A sticky bit in the lowest place stands for
// anything nonzero below it.
constexpr SoftExtended pack(bool negative, int exponent, Wide significand) {
    if (significand == 0) return zero(negative);
    const int shift = leadingZeros(significand);
    significand <<= shift;
    // The top bit now has weight 2^(exponent - shift + 127).
    int biased = exponent - shift + 127 + exponentBias;
    if (biased >= exponentMask) return infinity(negative);
    if (biased <= 0) {
        significand = shiftRightSticky(significand, 1 - biased);
        biased = 0;
    }
    auto high = static_cast<std::uint64_t>(significand >> 64);
    const auto low = static_cast<std::uint64_t>(significand);
    constexpr std::uint64_t half = std::uint64_t{1} << 63;
    if (low > half || (low == half && (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            high = integerBit;
            if (++biased >= exponentMask) return infinity(negative);
        } else if (biased == 0 && (high & integerBit) != 0) {
            biased = 1;  // a subnormal value rounded up to the smallest normal one
        }
    }
    return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? signBit : 0) | biased), high);
}

// The x87 unit's choice between two NaN operands: a quiet one before a
// signalling one, else the larger significand; quieted.
constexpr SoftExtended propagateNaN(SoftExtended a, SoftExtended b) {
    if (isNaN(a) && isNaN(b)) {
        const bool quietA = (a.significand & quietBit) != 0;
        const bool quietB = (b.significand & quietBit) != 0;
        if (quietA != quietB) return quieted(quietA ? a : b);
        if (a.significand != b.significand) return quieted(a.significand > b.significand ? a : b);
        return quieted(isNegative(a) ? b : a);  // equal significands: the positive one
    }
    return quieted(isNaN(a) ? a : b);
}

constexpr SoftExtended add(SoftExtended a, SoftExtended b) {
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    if (isSpecial(a) || isSpecial(b)) {
        if (isSpecial(a) && isSpecial(b) && isNegative(a) != isNegative(b)) return defaultNaN();
        return isSpecial(a) ? a : b;
    }
    if (isZero(a) && isZero(b)) return zero(isNegative(a) && isNegative(b));
    if (isZero(a)) return b;
    if (isZero(b)) return a;
    int ea = effectiveExponent(a), eb = effectiveExponent(b);
    if (ea < eb || (ea == eb && a.significand < b.significand)) {
        const SoftExtended t = a;
        a = b;
        b = t;
        ea = effectiveExponent(a);
        eb = effectiveExponent(b);
    }
    const Wide larger = static_cast<Wide>(a.significand) << 63;
    const Wide smaller = shiftRightSticky(static_cast<Wide>(b.significand) << 63, ea - eb);
    const int exponent = ea - lowestBitBias - 63;
    if (isNegative(a) == isNegative(b)) return pack(isNegative(a), exponent, larger + smaller);
    const Wide difference = larger - smaller;
    if (difference == 0) return zero(false);
    return pack(isNegative(a), exponent, difference);
}

constexpr SoftExtended negated(SoftExtended x) {
    x.signExponent ^= signBit;
    return x;
}

constexpr SoftExtended subtract(SoftExtended a, SoftExtended b) {
    // A NaN keeps its sign: it is not negated.
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    return add(a, negated(b));
}

constexpr SoftExtended multiply(SoftExtended a, SoftExtended b) {
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    const bool negative = isNegative(a) != isNegative(b);
    if (isSpecial(a) || isSpecial(b)) {
        if (isZero(a) || isZero(b)) return defaultNaN();
        return infinity(negative);
    }
    if (isZero(a) || isZero(b)) return zero(negative);
    const Wide product = static_cast<Wide>(a.significand) * b.significand;
    return pack(negative, effectiveExponent(a) + effectiveExponent(b) - 2 * lowestBitBias, product);
}

// The significand with its top bit set, and the exponent that goes with it.
constexpr void normalize(SoftExtended x, std::uint64_t& significand, int& exponent) {
    const int shift = leadingZeros(x.significand);
    significand = x.significand << shift;
    exponent = effectiveExponent(x) - shift;
}

constexpr SoftExtended divide(SoftExtended a, SoftExtended b) {
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    const bool negative = isNegative(a) != isNegative(b);
    if (isSpecial(a)) return isSpecial(b) ? defaultNaN() : infinity(negative);
    if (isSpecial(b)) return zero(negative);
    if (isZero(b)) return isZero(a) ? defaultNaN() : infinity(negative);
    if (isZero(a)) return zero(negative);
    std::uint64_t ma = 0, mb = 0;
    int ea = 0, eb = 0;
    normalize(a, ma, ea);
    normalize(b, mb, eb);
    // ma x 2^64 / mb lies between 2^63 and 2^65: 64 or 65 bits. Two more
    // come from the remainder without a second division: whether it is at
    // least half the divisor, and whether anything is left beyond that.
    const Wide dividend = static_cast<Wide>(ma) << 64;
    const Wide quotient = dividend / mb;
    const Wide twiceRest = (dividend - quotient * mb) << 1;
    const bool half = twiceRest >= mb;
    const bool more = (half ? twiceRest - mb : twiceRest) != 0;
    return pack(negative, ea - eb - 66, (quotient << 2) | (half ? 2 : 0) | (more ? 1 : 0));
}

// Sign-magnitude order of two values that are not NaNs.
constexpr bool lessOrdered(SoftExtended a, SoftExtended b) {
    if (isZero(a) && isZero(b)) return false;
    if (isNegative(a) != isNegative(b)) return isNegative(a);
    const bool magnitudeLess =
        biasedExponent(a) != biasedExponent(b) ? biasedExponent(a) < biasedExponent(b) : a.significand < b.significand;
    const bool magnitudeEqual = biasedExponent(a) == biasedExponent(b) && a.significand == b.significand;
    return isNegative(a) ? !magnitudeLess && !magnitudeEqual : magnitudeLess;
}

constexpr bool equal(SoftExtended a, SoftExtended b) {
    if (isNaN(a) || isNaN(b)) return false;
    if (isZero(a) && isZero(b)) return true;
    return a.signExponent == b.signExponent && a.significand == b.significand;
}

constexpr bool less(SoftExtended a, SoftExtended b) { return !isNaN(a) && !isNaN(b) && lessOrdered(a, b); }

template <std::integral I>
constexpr SoftExtended fromInteger(I v) {
    if constexpr (std::is_signed_v<I>) {
        const bool negative = v < 0;
        const auto magnitude = static_cast<std::uint64_t>(v);
        return pack(negative, 0, negative ? 0 - magnitude : magnitude);
    } else {
        return pack(false, 0, static_cast<std::uint64_t>(v));
    }
}

// A binary IEEE format of `fractionBits` stored significand bits and
// `exponentBits` exponent bits, widened exactly.
constexpr SoftExtended fromBinary(std::uint64_t bits, int fractionBits, int exponentBits) {
    const int bias = (1 << (exponentBits - 1)) - 1;
    const bool negative = (bits >> (fractionBits + exponentBits)) & 1;
    const int maxBiased = (1 << exponentBits) - 1;
    const int biased = static_cast<int>((bits >> fractionBits) & static_cast<std::uint64_t>(maxBiased));
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << fractionBits) - 1);
    if (biased == maxBiased) {
        if (fraction == 0) return infinity(negative);
        return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? signBit : 0) | exponentMask),
                                      integerBit | quietBit | (fraction << (63 - fractionBits)));
    }
    if (biased == 0) return pack(negative, 1 - bias - fractionBits, fraction);
    return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? signBit : 0) | (biased - bias + exponentBias)),
                                  integerBit | (fraction << (63 - fractionBits)));
}

// m >> shift rounded to nearest, ties to even; shift >= 1.
constexpr std::uint64_t roundShift(std::uint64_t m, int shift) {
    if (shift >= 65) return 0;
    if (shift == 64) return m > (std::uint64_t{1} << 63) ? 1 : 0;
    std::uint64_t kept = m >> shift;
    const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    return kept;
}

// x rounded to a binary IEEE format of `fractionBits` stored significand
// bits and `exponentBits` exponent bits: to its subnormal values, and to an
// infinity beyond its range.
constexpr std::uint64_t toBinary(SoftExtended x, int fractionBits, int exponentBits) {
    const int bias = (1 << (exponentBits - 1)) - 1;
    const std::uint64_t sign = isNegative(x) ? std::uint64_t{1} << (fractionBits + exponentBits) : 0;
    const auto maxBiased = static_cast<std::uint64_t>((1 << exponentBits) - 1);
    if (isNaN(x)) {
        const std::uint64_t fraction = (x.significand & ~integerBit) >> (63 - fractionBits);
        return sign | (maxBiased << fractionBits) | fraction | (std::uint64_t{1} << (fractionBits - 1));
    }
    if (isInfinity(x)) return sign | (maxBiased << fractionBits);
    if (isZero(x)) return sign;
    std::uint64_t m = 0;
    int e = 0;
    normalize(x, m, e);
    const int top = e - exponentBias;  // the power of two of the top bit
    if (top > bias) return sign | (maxBiased << fractionBits);
    const int precision = fractionBits + 1;
    const int lowestNormal = 1 - bias;
    if (top >= lowestNormal) {
        // The significand's integer bit lands in the exponent field: it adds
        // the one that the biased exponent lacks, or two when rounding
        // carries, which may make the infinity's encoding.
        const std::uint64_t kept = roundShift(m, 64 - precision);
        return sign | ((static_cast<std::uint64_t>(top + bias - 1) << fractionBits) + kept);
    }
    return sign | roundShift(m, 64 - precision + (lowestNormal - top));
}

// Truncated towards zero; -2^63 for what lies outside the 64-bit range.
constexpr std::int64_t truncatedInteger(SoftExtended x) {
    constexpr auto indefinite = static_cast<std::int64_t>(std::uint64_t{1} << 63);
    if (isSpecial(x)) return indefinite;
    if (isZero(x)) return 0;
    std::uint64_t m = 0;
    int e = 0;
    normalize(x, m, e);
    const int top = e - exponentBias;
    if (top < 0) return 0;
    if (top >= 63) return indefinite;  // -2^63 itself included, which is the same
    const std::uint64_t magnitude = m >> (63 - top);
    return isNegative(x) ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

// To a whole number, ties to even (rint) or halves away from zero (round).
constexpr SoftExtended roundToWhole(SoftExtended x, bool halvesAway) {
    if (isNaN(x)) return quieted(x);
    if (isSpecial(x) || isZero(x)) return x;
    const int shift = lowestBitBias - effectiveExponent(x);  // places below the point
    if (shift <= 0) return x;
    std::uint64_t kept = 0;
    if (halvesAway) {
        if (shift < 64) {
            kept = x.significand >> shift;
            if ((x.significand >> (shift - 1)) & 1) ++kept;
        } else if (shift == 64) {
            kept = x.significand >> 63;
        }
    } else {
        kept = roundShift(x.significand, shift);
    }
    return pack(isNegative(x), 0, kept);
}

constexpr SoftExtended abs(SoftExtended x) {
    x.signExponent &= exponentMask;
    return x;
}
constexpr bool isFinite(SoftExtended x) { return !isSpecial(x); }
constexpr SoftExtended rint(SoftExtended x) { return roundToWhole(x, false); }
constexpr SoftExtended round(SoftExtended x) { return roundToWhole(x, true); }
// rint, then to a 64-bit integer: -2^63 for what lies outside the range.
constexpr std::int64_t llrint(SoftExtended x) { return truncatedInteger(rint(x)); }

// The natural logarithm, correctly rounded (the x87 unit's fyl2x is within
// a fraction of a unit of it): a NaN comes back quieted, a negative argument
// gives the default NaN, a zero minus infinity.
SoftExtended log(SoftExtended x);

// digits x 10^power, correctly rounded.
SoftExtended fromDecimal(std::uint64_t digits, std::int64_t power);

#if LDBL_MANT_DIG == 64
// The same value as the hardware's long double, where that is this format
// (x86-64: the significand, then sign and exponent, then padding).
inline SoftExtended fromLongDouble(long double v) {
    SoftExtended x;
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::memcpy(&x.significand, bytes, 8);
    std::memcpy(&x.signExponent, bytes + 8, 2);
    return x;
}
inline long double toLongDouble(SoftExtended x) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &x.significand, 8);
    std::memcpy(bytes + 8, &x.signExponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}
#endif

}  // namespace soft

template <std::integral I>
constexpr SoftExtended::SoftExtended(I v) : SoftExtended(soft::fromInteger(v)) {}
inline SoftExtended::SoftExtended(float v) : SoftExtended(soft::fromBinary(bitCopy<std::uint32_t>(v), 23, 8)) {}
inline SoftExtended::SoftExtended(double v) : SoftExtended(soft::fromBinary(bitCopy<std::uint64_t>(v), 52, 11)) {}
inline SoftExtended::operator float() const {
    return bitCopy<float>(static_cast<std::uint32_t>(soft::toBinary(*this, 23, 8)));
}
inline SoftExtended::operator double() const { return bitCopy<double>(soft::toBinary(*this, 52, 11)); }
template <std::integral I>
requires(!std::same_as<I, bool>) SoftExtended::operator I() const {
    return static_cast<I>(soft::truncatedInteger(*this));
}

}  // namespace bodeplot
