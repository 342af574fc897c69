#include "numeric/soft_extended.h"

#include <array>
#include <cstddef>

namespace bodeplot::soft {

namespace {

// The 256-bit product of two 128-bit numbers, in two halves.
struct WideProduct {
    Wide high, low;
};

WideProduct multiplyWide(Wide a, Wide b) {
    const auto a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const Wide p00 = static_cast<Wide>(a0) * b0, p01 = static_cast<Wide>(a0) * b1;
    const Wide p10 = static_cast<Wide>(a1) * b0, p11 = static_cast<Wide>(a1) * b1;
    const Wide middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    return WideProduct{p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64),
                       (middle << 64) | static_cast<std::uint64_t>(p00)};
}

// Fixed point with 124 bits after the point: one is 2^124.
constexpr int fixedPoint = 124;
constexpr Wide fixedOne = static_cast<Wide>(1) << fixedPoint;

Wide multiplyFixed(Wide a, Wide b) {
    const WideProduct p = multiplyWide(a, b);
    return (p.high << (128 - fixedPoint)) | (p.low >> fixedPoint);
}

// A positive value m x 2^exponent, m with its top bit in place 126 (one
// place free, so that two of them add without overflow).
struct Approximate {
    Wide m;
    int exponent;
};

Approximate normalized(Wide m, int exponent) {
    const int shift = leadingZeros(m) - 1;
    return shift >= 0 ? Approximate{m << shift, exponent - shift} : Approximate{m >> 1, exponent + 1};
}

// ln 2 x 2^128, its first 128 bits.
constexpr Wide ln2High = (static_cast<Wide>(0xB17217F7D1CF79ABull) << 64) | 0xC9E3B39803F2F6AFull;

// u ln 2 for 0 < |u| < 2^15, to 128 bits.
Approximate multipleOfLn2(int u) {
    const auto n = static_cast<std::uint64_t>(u < 0 ? -u : u);
    const Wide high = (ln2High >> 64) * n;
    const Wide low = static_cast<Wide>(static_cast<std::uint64_t>(ln2High)) * n;
    // (high x 2^64 + low) / 2^15 stays below 2^128.
    return normalized((high << 49) + (low >> 15), -128 + 15);
}

// |ln y| for y = t / 2^124 + 1 or 1 - t / 2^124 (y between 1/sqrt 2 and
// sqrt 2, t nonzero): 2 atanh(s) with s = |y - 1| / (y + 1) below 0.1716,
// summed as 2 s (1 + s^2 / 3 + s^4 / 5 + ...). s is kept with its own
// exponent, so that an argument near 1 loses no precision.
Approximate logNearOne(Wide t, Wide sum) {
    // s = t / sum, 128 bits of it by long division: t is first shifted up
    // to lie between sum and 2 sum.
    int z = leadingZeros(t) - leadingZeros(sum);
    Wide r = t << z;
    if (r < sum) {
        r <<= 1;
        ++z;
    }
    Wide q = 0;
    for (int i = 0; i < 128; ++i) {
        q <<= 1;
        if (r >= sum) {
            r -= sum;
            q |= 1;
        }
        r <<= 1;
    }
    // s = q x 2^(-127 - z); s^2 in fixed point is q^2 x 2^(-130 - 2z).
    const int squareShift = 2 + 2 * z;
    const Wide s2 = squareShift >= 128 ? 0 : multiplyWide(q, q).high >> squareShift;
    Wide series = fixedOne;
    Wide term = fixedOne;
    for (unsigned k = 1;; ++k) {
        term = multiplyFixed(term, s2);
        if (term == 0) break;
        series += term / (2 * k + 1);
    }
    // 2 s series = q series x 2^(-127 - z + 1 - 124).
    return normalized(multiplyWide(q, series).high, 128 - 127 - z + 1 - fixedPoint);
}

}  // namespace

SoftExtended log(SoftExtended x) {
    if (isNaN(x)) return quieted(x);
    if (isZero(x)) return infinity(true);
    if (isNegative(x)) return defaultNaN();
    if (isInfinity(x)) return x;
    std::uint64_t m = 0;
    int e = 0;
    normalize(x, m, e);
    int u = e - exponentBias;  // x = m / 2^63 x 2^u
    // y = x / 2^u, or half of it above sqrt 2, in fixed point.
    constexpr std::uint64_t sqrt2 = 0xB504F333F9DE6484ull;  // sqrt 2 x 2^63
    Wide y = static_cast<Wide>(m) << (fixedPoint - 63);
    if (m > sqrt2) {
        y >>= 1;
        ++u;
    }
    const bool below = y < fixedOne;
    const Wide t = below ? fixedOne - y : y - fixedOne;
    if (t == 0) {
        if (u == 0) return zero(false);
        const Approximate a = multipleOfLn2(u);
        return pack(u < 0, a.exponent, a.m);
    }
    const Approximate near = logNearOne(t, y + fixedOne);
    if (u == 0) return pack(below, near.exponent, near.m);
    // |u ln 2| >= 0.69 is more than twice |ln y| <= 0.35: the sum keeps
    // its magnitude within a factor of two, whatever the signs.
    const Approximate far = multipleOfLn2(u);
    const Wide aligned = shiftRightSticky(near.m, far.exponent - near.exponent);
    const bool negative = u < 0;
    return pack(negative, far.exponent, below == negative ? far.m + aligned : far.m - aligned);
}

namespace {

// Unsigned integers of up to 12,800 bits, enough for 5^4970 shifted by 70.
struct BigNumber {
    static constexpr int capacity = 400;
    std::array<std::uint32_t, capacity> limb;  // least significant first
    int size = 0;                              // no leading zero limbs
};

void multiplySmall(BigNumber& n, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n.size; ++i) {
        const std::uint64_t product = static_cast<std::uint64_t>(n.limb[i]) * factor + carry;
        n.limb[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) n.limb[n.size++] = static_cast<std::uint32_t>(carry);
}

BigNumber bigFrom(std::uint64_t v) {
    BigNumber n;
    n.limb.fill(0);
    n.limb[0] = static_cast<std::uint32_t>(v);
    n.limb[1] = static_cast<std::uint32_t>(v >> 32);
    n.size = v == 0 ? 0 : (v >> 32) != 0 ? 2 : 1;
    return n;
}

void multiplyByPowerOfFive(BigNumber& n, std::int64_t power) {
    constexpr std::uint32_t fiveTo13 = 1220703125u;
    for (; power >= 13; power -= 13) multiplySmall(n, fiveTo13);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 5;
    multiplySmall(n, rest);
}

int bitLength(const BigNumber& n) {
    if (n.size == 0) return 0;
    return 32 * n.size - leadingZeros(static_cast<std::uint64_t>(n.limb[n.size - 1])) + 32;
}

void shiftLeft(BigNumber& n, int bits) {
    if (n.size == 0) return;
    const int limbs = bits / 32, rest = bits % 32;
    const int newSize = n.size + limbs + 1;
    for (int i = newSize - 1; i >= 0; --i) {
        const int from = i - limbs;
        const std::uint64_t high = from >= 0 && from < n.size ? n.limb[from] : 0;
        const std::uint64_t low = from - 1 >= 0 && from - 1 < n.size ? n.limb[from - 1] : 0;
        n.limb[i] = static_cast<std::uint32_t>(((high << 32 | low) << rest) >> 32);
    }
    n.size = newSize;
    while (n.size > 0 && n.limb[n.size - 1] == 0) --n.size;
}

void shiftRightOne(BigNumber& n) {
    for (int i = 0; i < n.size; ++i) {
        const std::uint32_t next = i + 1 < n.size ? n.limb[i + 1] : 0;
        n.limb[i] = (n.limb[i] >> 1) | (next << 31);
    }
    while (n.size > 0 && n.limb[n.size - 1] == 0) --n.size;
}

bool notLess(const BigNumber& a, const BigNumber& b) {
    if (a.size != b.size) return a.size > b.size;
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.limb[i] != b.limb[i]) return a.limb[i] > b.limb[i];
    }
    return true;
}

void subtract(BigNumber& a, const BigNumber& b) {  // a >= b
    std::int64_t borrow = 0;
    for (int i = 0; i < a.size; ++i) {
        std::int64_t d = static_cast<std::int64_t>(a.limb[i]) - (i < b.size ? b.limb[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += std::int64_t{1} << 32;
        a.limb[i] = static_cast<std::uint32_t>(d);
    }
    while (a.size > 0 && a.limb[a.size - 1] == 0) --a.size;
}

// The top 128 bits of n (n nonzero) with the rest as a sticky bit, and the
// power of two of their lowest place.
Approximate topBits(const BigNumber& n) {
    const int length = bitLength(n);
    Wide top = 0;
    bool sticky = false;
    for (int bit = length - 1; bit >= 0; --bit) {
        const bool set = (n.limb[bit / 32] >> (bit % 32)) & 1;
        if (bit >= length - 128) {
            top = (top << 1) | (set ? 1 : 0);
        } else if (set) {
            sticky = true;
            break;
        }
    }
    const int dropped = length > 128 ? length - 128 : 0;
    return Approximate{top | (sticky ? 1 : 0), dropped};
}

}  // namespace

// Exact integer arithmetic: digits x 5^power x 2^power for a power of zero
// or more, and for a negative one the quotient digits x 2^k / 5^-power to
// 67 bits with a sticky bit for its remainder. Slow for far exponents, but
// only items beyond the powers of ten that the format holds exactly come
// here, and none beyond the format's range.
SoftExtended fromDecimal(std::uint64_t digits, std::int64_t power) {
    if (digits == 0) return zero(false);
    // 10^4933 is beyond the largest value; below 10^-4969 even 10^18 times
    // it is less than half the smallest subnormal one.
    if (power >= 4933) return infinity(false);
    if (power < -4969) return zero(false);
    if (power >= 0) {
        BigNumber n = bigFrom(digits);
        multiplyByPowerOfFive(n, power);
        const Approximate top = topBits(n);
        return pack(false, static_cast<int>(power) + top.exponent, top.m);
    }
    BigNumber divisor = bigFrom(1);
    multiplyByPowerOfFive(divisor, -power);
    BigNumber remainder = bigFrom(digits);
    // A quotient of 66 or 67 bits: 2^65 <= digits x 2^shift / divisor < 2^67.
    const int shift = bitLength(divisor) - bitLength(remainder) + 66;
    shiftLeft(remainder, shift);
    shiftLeft(divisor, 66);
    Wide q = 0;
    for (int bit = 66; bit >= 0; --bit) {
        if (notLess(remainder, divisor)) {
            subtract(remainder, divisor);
            q |= static_cast<Wide>(1) << bit;
        }
        shiftRightOne(divisor);
    }
    q = (q << 1) | (remainder.size != 0 ? 1 : 0);
    return pack(false, -shift - static_cast<int>(-power) - 1, q);
}

}  // namespace bodeplot::soft
