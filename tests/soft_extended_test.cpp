#include "numeric/soft_extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "numeric/extended_float.h"

// The software format against the hardware's long double on the operands
// where rounding is hardest: ties, cancellation, subnormal results, the
// range's ends, infinities and NaNs. bench/extended_check.cpp compares
// millions more; this table is the quick guard.
static_assert(LDBL_MANT_DIG == 64, "these tests compare with the x86 extended format");

namespace bodeplot {
namespace {

using soft::fromLongDouble;
using soft::toLongDouble;

std::string bitsOf(SoftExtended x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.signExponent, x.significand);
    return text;
}
std::string bitsOf(long double v) { return bitsOf(fromLongDouble(v)); }

// Kept from the compiler, so that the hardware computes at run time.
long double hardware(long double v) {
    volatile long double copy = v;
    return copy;
}

constexpr long double largest = LDBL_MAX;
constexpr long double smallestNormal = LDBL_MIN;
constexpr long double tiniest = std::numeric_limits<long double>::denorm_min();
constexpr long double infinity = std::numeric_limits<long double>::infinity();
const long double quietNaN = std::numeric_limits<long double>::quiet_NaN();
const long double signallingNaN = std::numeric_limits<long double>::signaling_NaN();
constexpr long double ulpOfOne = 0x1p-63L;

struct Pair {
    long double a, b;
};

const Pair pairs[] = {
    {1, 0x1p-64L},                   // half a unit: tie, stays even
    {1 + ulpOfOne, 0x1p-64L},        // tie, rounds up to even
    {1, 0x1.0000000000000002p-64L},  // just over half: sticky bit
    {1, 0x1p-200L},                  // far below: sticky only
    {1, -0x1p-64L},                  // cancellation across the binade
    {1 + ulpOfOne, -1},              // exact cancellation to one unit
    {1.5L, -1.5L},                   // to +0
    {-0.0L, -0.0L},
    {0.0L, -0.0L},
    {largest, largest},          // overflow
    {largest, -0x1p16319L},      // just below overflow
    {smallestNormal, -tiniest},  // normal to subnormal
    {tiniest, tiniest},
    {smallestNormal, 0.5L},
    {0x1p-8000L, 0x1p-8445L},    // products underflowing to subnormals
    {0x1.8p-8000L, 0x1p-8445L},  // a subnormal tie
    {0x1.0000000000000002p+8000L, 0x1p+8383L},
    {3, 0x1.5555555555555556p-2L},
    {1, 3},
    {2, 3},
    {largest, tiniest},
    {tiniest, largest},
    {tiniest, 2},
    {-7, 0x1p-16382L},
    {infinity, -infinity},
    {infinity, 0},
    {0, 0},
    {5, 0},
    {-5, infinity},
    {quietNaN, 1},
    {1, signallingNaN},
    {-quietNaN, signallingNaN},
};

TEST(SoftExtendedTest, ArithmeticMatchesTheHardware) {
    for (const Pair& p : pairs) {
        const SoftExtended a = fromLongDouble(p.a), b = fromLongDouble(p.b);
        const long double ha = hardware(p.a), hb = hardware(p.b);
        const std::string where = bitsOf(a) + " and " + bitsOf(b);
        EXPECT_EQ(bitsOf(a + b), bitsOf(ha + hb)) << "add " << where;
        EXPECT_EQ(bitsOf(a - b), bitsOf(ha - hb)) << "subtract " << where;
        EXPECT_EQ(bitsOf(a * b), bitsOf(ha * hb)) << "multiply " << where;
        EXPECT_EQ(bitsOf(a / b), bitsOf(ha / hb)) << "divide " << where;
        EXPECT_EQ(a < b, ha < hb) << where;
        EXPECT_EQ(a == b, ha == hb) << where;
        EXPECT_EQ(a >= b, ha >= hb) << where;
    }
}

TEST(SoftExtendedTest, KnownResults) {
    const SoftExtended one{1}, three{3};
    EXPECT_EQ(bitsOf(one / three), "3ffd:aaaaaaaaaaaaaaab");
    EXPECT_EQ(bitsOf(one + SoftExtended{0x1p-64}), "3fff:8000000000000000");       // a tie stays even
    EXPECT_EQ(bitsOf(SoftExtended::fromBits(0, 1) / 2), "0000:0000000000000000");  // subnormal ties
    EXPECT_EQ(bitsOf(SoftExtended::fromBits(0, 3) / 2), "0000:0000000000000002");
    EXPECT_EQ(bitsOf(soft::defaultNaN()), "ffff:c000000000000000");
    EXPECT_EQ(bitsOf(SoftExtended{0.0} / SoftExtended{0.0}), "ffff:c000000000000000");
    EXPECT_EQ(bitsOf(SoftExtended{std::int64_t{-1} << 63}), "c03e:8000000000000000");
    EXPECT_EQ(bitsOf(SoftExtended{~std::uint64_t{0}}), "403e:ffffffffffffffff");
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{10})), "4000:935d8dddaaa8ac17");
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{3})), "3fff:8c9f53d5681854bb");  // correctly rounded
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{1})), "0000:0000000000000000");
    // Correctly rounded logarithms (worked out to 100 digits) at the ends
    // of the float and the extended range; the hardware's fyl2x may be a
    // unit off such a result, so it is not the reference here.
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{0x1p-149f})), "c005:ce8ecfe67a3b83a2");
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{FLT_MAX})), "4005:b17217f5d1cf78ac");
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{0.1f})), "c000:935d8dcdaaa8ae17");
    EXPECT_EQ(bitsOf(soft::log(fromLongDouble(largest))), "400c:b17217f7d1cf79ac");
    EXPECT_EQ(bitsOf(soft::log(fromLongDouble(tiniest))), "c00c:b21b38b6aa03736c");
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{0})), "ffff:8000000000000000");
    EXPECT_EQ(bitsOf(soft::log(SoftExtended{-1})), "ffff:c000000000000000");
    EXPECT_EQ(bitsOf(soft::log(fromLongDouble(infinity))), "7fff:8000000000000000");
}

TEST(SoftExtendedTest, ConversionsMatchTheHardware) {
    const long double values[] = {
        0,
        -0.0L,
        1,
        -1,
        0.5L,
        1.5L,
        2.5L,
        -2.5L,
        3.5L,
        -0.5L,
        0.49999999999999999997L,
        0x1.fffffep127L,
        0x1.ffffffp127L,            // half way to 2^128: rounds up to infinity
        0x1.fffffefffffffffep127L,  // just below: the largest float
        0x1.000001p0L,
        0x1.000003p0L,  // float ties
        0x1.0000000000001p0L,
        0x1.00000000000008p0L,
        0x1.00000000000018p0L,  // double ties
        0x1p-149L,
        0x1p-150L,
        0x1.8p-150L,
        0x1p-151L,
        0x1.fffffcp-127L,
        0x1.fffffep-127L,  // float subnormals
        0x1p-1074L,
        0x1p-1075L,
        0x1.8p-1075L,
        0x1.ffffffffffffep-1023L,
        0x1.fffffffffffffp-1023L,
        0x1.fffffffffffff8p1023L,
        0x1.fffffffffffff7ffp1023L,  // double overflow edge
        0x1p63L,
        -0x1p63L,
        0x1.fffffffffffffffep62L,
        -0x1.0000000000000002p63L,
        0x1p64L,  // int64 limits
        1e4000L,
        -1e-4000L,
        largest,
        tiniest,
        smallestNormal,
        infinity,
        -infinity,
        quietNaN,
        -quietNaN,
        signallingNaN,
    };
    for (const long double v : values) {
        const SoftExtended x = fromLongDouble(v);
        const long double h = hardware(v);
        const std::string where = bitsOf(x);
        float hf = static_cast<float>(h);
        double hd = static_cast<double>(h);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(x)), std::bit_cast<std::uint32_t>(hf)) << where;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(x)), std::bit_cast<std::uint64_t>(hd)) << where;
        EXPECT_EQ(bitsOf(SoftExtended{hf}), bitsOf(static_cast<long double>(hardware(hf)))) << where;
        EXPECT_EQ(bitsOf(SoftExtended{hd}), bitsOf(static_cast<long double>(hardware(hd)))) << where;
        EXPECT_EQ(bitsOf(soft::rint(x)), bitsOf(std::rint(h))) << where;
        EXPECT_EQ(bitsOf(soft::round(x)), bitsOf(std::round(h))) << where;
        EXPECT_EQ(bitsOf(soft::abs(x)), bitsOf(std::fabs(h))) << where;
        EXPECT_EQ(soft::llrint(x), std::llrint(h)) << where;
        EXPECT_EQ(static_cast<std::int64_t>(x), static_cast<std::int64_t>(h)) << where;
    }
    for (const std::int64_t n : {std::int64_t{0}, std::int64_t{-1}, std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max(), std::int64_t{1} << 53}) {
        EXPECT_EQ(bitsOf(SoftExtended{n}), bitsOf(static_cast<long double>(n))) << n;
    }
}

// Decimals beyond the exactly held powers of ten, as the item reader meets
// them: against strtold, which rounds correctly.
TEST(SoftExtendedTest, DecimalsMatchStrtold) {
    const struct {
        std::uint64_t digits;
        std::int64_t power;
    } cases[] = {
        {1, -30},
        {7975218351930379, -18},
        {999999999999999999, 4914},
        {1, 4932},
        {1, 4933},
        {1, -4951},
        {18, -4951},
        {1, -4970},
        {123456789012345678, -4968},
        {3, 38},
        {34028235, 31},
        {14012984, -52},
        {5, -1},
        {295147905179352825, 3},  // 125 x 295147905179352825 is odd, of 65 bits: a tie
        {295147905179352827, 3},
        {0, 99},
        {1, 0},
        {999999999999999999, -4969},
    };
    for (const auto& c : cases) {
        char text[48];
        std::snprintf(text, sizeof text, "%" PRIu64 "e%" PRId64, c.digits, c.power);
        EXPECT_EQ(bitsOf(soft::fromDecimal(c.digits, c.power)), bitsOf(std::strtold(text, nullptr))) << text;
        EXPECT_EQ(bitsOf(extended::toLongDouble(extended::fromDecimal(c.digits, c.power))),
                  bitsOf(std::strtold(text, nullptr)))
            << text;
    }
}

}  // namespace
}  // namespace bodeplot
