#include "plotter/fp_check.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "core/run_end.h"

namespace bodeplot {
namespace {

enum class Operation { add, subtract, multiply, divide, logarithm, store };

struct Case {
    Operation operation;
    long double a, b;   // b unused by logarithm and store
    const char* fault;  // the message the run ends with; "" when none
};

using extended::fromLongDouble;
using extended::toLongDouble;

long double evaluate(const Case& c) {
    const ExtendedFloat a = fromLongDouble(c.a), b = fromLongDouble(c.b);
    switch (c.operation) {
        case Operation::add: return toLongDouble((CheckedExtended{a} + b).value);
        case Operation::subtract: return toLongDouble((CheckedExtended{a} - b).value);
        case Operation::multiply: return toLongDouble((CheckedExtended{a} * b).value);
        case Operation::divide: return toLongDouble((CheckedExtended{a} / b).value);
        case Operation::logarithm: return toLongDouble(naturalLog(a).value);
        case Operation::store: return storeSingle(a);
    }
    return 0;
}

std::string faultOf(const Case& c) {
    try {
        const long double result = evaluate(c);
        if (!std::isfinite(result)) return "non-finite result";
        return "";
    } catch (const FatalError& error) {
        return error.message;
    }
}

// The same operation done plainly, with the hardware's status flags read
// around it. The operands come from volatile objects after the flags are
// cleared and the result goes to one before they are tested, so the
// arithmetic cannot move out from between the two calls.
std::string faultFlagged(const Case& c) {
    volatile long double a = c.a;
    volatile long double b = c.b;
    volatile long double result = 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    switch (c.operation) {
        case Operation::add: result = a + b; break;
        case Operation::subtract: result = a - b; break;
        case Operation::multiply: result = a * b; break;
        case Operation::divide: result = a / b; break;
        case Operation::logarithm: result = std::log(a); break;
        case Operation::store: {
            volatile float stored = static_cast<float>(a);
            result = stored;
            break;
        }
    }
    const int flags = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    (void)result;
    if (flags & (FE_INVALID | FE_OVERFLOW)) return "Overflow";
    if (flags & FE_DIVBYZERO) return "Division by zero";
    return "";
}

constexpr long double largest = LDBL_MAX;
constexpr long double tiniest = std::numeric_limits<long double>::denorm_min();
// Half way between the largest float and 2^128: it rounds up, out of range.
constexpr long double singleMidpoint = 0x1.ffffffp+127L;

// Faults that finite operands can produce, and neighbours that pass.
const Case finiteCases[] = {
    {Operation::divide, 1, 0, "Division by zero"},
    {Operation::divide, -3e-4000L, 0, "Division by zero"},
    {Operation::divide, 0, 0, "Overflow"},
    {Operation::divide, 0, -0.0L, "Overflow"},
    {Operation::divide, 0, 5, ""},
    {Operation::divide, 1, 3, ""},  // inexact passes
    {Operation::divide, largest, 0.5L, "Overflow"},
    {Operation::divide, tiniest, 2, ""},  // underflow to zero passes
    {Operation::multiply, 1e4000L, 1e4000L, "Overflow"},
    {Operation::multiply, -1e4000L, 1e4000L, "Overflow"},
    {Operation::multiply, 1e-4000L, 1e-4000L, ""},
    {Operation::multiply, 0, largest, ""},
    {Operation::add, largest, largest, "Overflow"},
    {Operation::add, largest, -largest, ""},
    {Operation::subtract, -largest, largest, "Overflow"},
    {Operation::subtract, FLT_MAX, -FLT_MAX, ""},  // a float span never overflows here
    {Operation::logarithm, 0, 0, "Division by zero"},
    {Operation::logarithm, -0.0L, 0, "Division by zero"},
    {Operation::logarithm, -1, 0, "Overflow"},
    {Operation::logarithm, tiniest, 0, ""},
    {Operation::logarithm, largest, 0, ""},
    {Operation::store, FLT_MAX, 0, ""},
    {Operation::store, std::nextafter(singleMidpoint, 0.0L), 0, ""},
    {Operation::store, singleMidpoint, 0, "Overflow"},
    {Operation::store, -singleMidpoint, 0, "Overflow"},
    {Operation::store, 1e39L, 0, "Overflow"},
    {Operation::store, largest, 0, "Overflow"},
    {Operation::store, 1e-40L, 0, ""},   // a subnormal float
    {Operation::store, -1e-50L, 0, ""},  // below the float range: zero
};

TEST(FpCheckTest, FaultsOfFiniteOperands) {
    for (const Case& c : finiteCases) {
        EXPECT_EQ(faultOf(c), c.fault) << "operation " << static_cast<int>(c.operation) << " on " << c.a << " and "
                                       << c.b;
    }
}

// The rule is decided from values; the hardware's own flags must agree with it.
TEST(FpCheckTest, AgreesWithTheStatusFlags) {
    for (const Case& c : finiteCases) {
        EXPECT_EQ(faultOf(c), faultFlagged(c))
            << "operation " << static_cast<int>(c.operation) << " on " << c.a << " and " << c.b;
    }
}

TEST(FpCheckTest, ResultsAreThoseOfPlainArithmetic) {
    EXPECT_EQ(toLongDouble((CheckedExtended{1.0f} / 3).value), 1.0L / 3.0L);
    EXPECT_EQ(toLongDouble((CheckedExtended{0.1f} * 10 + 1).value), static_cast<long double>(0.1f) * 10 + 1);
    EXPECT_EQ(storeSingle(fromLongDouble(1.0L / 3.0L)), 1.0f / 3.0f);
    EXPECT_EQ(storeSingle(fromLongDouble(std::nextafter(singleMidpoint, 0.0L))), FLT_MAX);
    EXPECT_EQ(storeSingle(fromLongDouble(0x1.000001p0L)), 1.0f);  // a tie goes to the even neighbour
    EXPECT_EQ(storeSingle(fromLongDouble(0x1.000003p0L)), 0x1.000004p0f);
    EXPECT_EQ(storeSingle(fromLongDouble(1e-40L)), static_cast<float>(1e-40L));
    EXPECT_EQ(toLongDouble(naturalLog(1).value), 0.0L);
}

// An infinity or a NaN can only come from a fault; none passes on.
TEST(FpCheckTest, NonFiniteOperandsEndTheRunWithOverflow) {
    const long double infinity = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const Case cases[] = {
        {Operation::add, infinity, 1, "Overflow"}, {Operation::subtract, 1, -infinity, "Overflow"},
        {Operation::multiply, nan, 0, "Overflow"}, {Operation::divide, 1, infinity, "Overflow"},
        {Operation::divide, nan, 0, "Overflow"},   {Operation::logarithm, infinity, 0, "Overflow"},
        {Operation::store, nan, 0, "Overflow"},    {Operation::store, -infinity, 0, "Overflow"},
    };
    for (const Case& c : cases) EXPECT_EQ(faultOf(c), c.fault) << "operation " << static_cast<int>(c.operation);
}

std::string logFault(float x, float& result) {
    try {
        result = naturalLogToSingle(x);
        return "";
    } catch (const FatalError& error) {
        return error.message;
    }
}

// The single-precision logarithm gives what the extended one stored to
// single gives, faults included. The arguments near the end are among those
// whose double logarithm falls on a single-precision midpoint, where
// rounding the double would pick the other neighbour.
TEST(FpCheckTest, SingleLogarithmIsTheExtendedOneStored) {
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        float x;
        const char* fault;
    } cases[] = {
        {0.0f, "Division by zero"},
        {-0.0f, "Division by zero"},
        {-1.0f, "Overflow"},
        {-FLT_MIN, "Overflow"},
        {infinity, "Overflow"},
        {std::numeric_limits<float>::quiet_NaN(), "Overflow"},
        {1.0f, ""},
        {std::numeric_limits<float>::denorm_min(), ""},
        {FLT_MAX, ""},
        {10.0f, ""},
        {0x1.827a74p-7f, ""},
        {0x1.2f1fd6p+3f, ""},
        {0x1.bacb4ap+25f, ""},
        {0x1.b121a6p+76f, ""},
        {0x1.6351d8p+95f, ""},
    };
    for (const auto& c : cases) {
        float result = 0;
        EXPECT_EQ(logFault(c.x, result), c.fault) << c.x;
        if (*c.fault == '\0') {
            EXPECT_EQ(result, storeSingle(naturalLog(c.x))) << c.x;
        }
    }
    // Such an argument indeed: the double logarithm, rounded, is the other neighbour.
    EXPECT_NE(static_cast<float>(std::log(static_cast<double>(0x1.827a74p-7f))),
              storeSingle(naturalLog(0x1.827a74p-7f)));
}

}  // namespace
}  // namespace bodeplot
