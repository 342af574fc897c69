#pragma once
// Real arithmetic as the program does it: an expression is evaluated with a
// 64-bit significand (ExtendedFloat, numeric/extended_float.h), rounded to
// single precision only where its result is stored, and a floating-point
// fault ends the run:
//   an invalid operation, zero divided by zero among them   fail("Overflow")
//   a result too large, also for the store to single         fail("Overflow")
//   a nonzero value divided by zero                          fail("Division by zero")
// Underflow and inexact results pass silently.
//
// Every operation decides from its operands and its result whether it
// faulted; the floating-point status flags are never read. The compiler
// treats arithmetic as free of side effects and may move it across the calls
// that clear or test those flags, so at -O2 a flag can be raised before it is
// cleared or tested before it is raised; a value cannot move away from the
// check that reads it. No infinity and no NaN ever leaves these operations:
// a non-finite operand (only a fault could have made one) ends the run with
// "Overflow" as well.
//
// Each operation needs a CheckedExtended operand to be checked: a float or an
// integer that meets a CheckedExtended is widened exactly, but a float operation on
// two floats stays an unchecked single-precision one. So the first operand
// of every innermost group is made CheckedExtended, for example
//   storeSingle((CheckedExtended{a} - b) / (CheckedExtended{c} - b) * 540 + 48)
// and the expression is evaluated in the order C++ groups it.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "numeric/bit_copy.h"
#include "numeric/extended_float.h"

namespace bodeplot {

// An extended-precision value whose every operation is checked as above:
// the checked counterpart of ExtendedFloat, the raw number type, which has
// no checks.
struct CheckedExtended {
    // Implicit, and so are floats and integers, which widen exactly (a
    // long double only where it is ExtendedFloat itself).
    CheckedExtended(ExtendedFloat v) : value(v) {}
    template <class T>
    requires std::is_arithmetic_v<T> &&(!std::same_as<T, long double>)CheckedExtended(T v)
        : value(static_cast<ExtendedFloat>(v)) {}
    ExtendedFloat value;
    // Set on the result of a checked operation, which is finite once the
    // check has passed, so that it needs no second check as an operand. The
    // operations are inline: the flag is known at compile time, and the
    // second test is left out of the code.
    bool checked = false;
};

namespace fpcheck {
// The run's end for a faulting operation; kept out of line, off the fast path.
[[noreturn]] void overflow();
[[noreturn]] void divisionByZero();

inline bool isFinite(ExtendedFloat v) { return extended::isFinite(v); }

inline ExtendedFloat finiteOperand(CheckedExtended x) {
    if (!x.checked && !isFinite(x.value)) overflow();
    return x.value;
}

inline CheckedExtended finiteResult(ExtendedFloat r) {
    if (!isFinite(r)) overflow();
    CheckedExtended result{r};
    result.checked = true;
    return result;
}
}  // namespace fpcheck

// Inline, so that an expression stays in registers: passed through memory
// the 80-bit operands of long double would cost a store-forwarding stall at
// every call.
//
// A sum, difference or product with an infinite or undefined operand is
// itself infinite or undefined, so the check of the result alone ends the
// run at the same operation with the same message as checks of the
// operands would. Not so for a quotient (a finite value over an infinity is
// zero, and a zero divisor is told apart by the dividend): its operands are
// checked first.
inline CheckedExtended operator+(CheckedExtended a, CheckedExtended b) {
    return fpcheck::finiteResult(a.value + b.value);
}
inline CheckedExtended operator-(CheckedExtended a, CheckedExtended b) {
    return fpcheck::finiteResult(a.value - b.value);
}
inline CheckedExtended operator*(CheckedExtended a, CheckedExtended b) {
    return fpcheck::finiteResult(a.value * b.value);
}
inline CheckedExtended operator/(CheckedExtended a, CheckedExtended b) {
    const ExtendedFloat dividend = fpcheck::finiteOperand(a);
    const ExtendedFloat divisor = fpcheck::finiteOperand(b);
    if (divisor == 0) {
        if (dividend == 0) fpcheck::overflow();
        fpcheck::divisionByZero();
    }
    return fpcheck::finiteResult(dividend / divisor);
}

// The natural logarithm, with a 64-bit significand. Its pole at zero is a
// division by zero and a negative argument an invalid operation.
CheckedExtended naturalLog(CheckedExtended x);

// Rounds to single precision, ties to even. A value whose rounding exceeds the
// largest single-precision value ends the run with "Overflow" instead of
// becoming an infinity; one below the single-precision range becomes a
// subnormal value or zero.
inline float storeSingle(CheckedExtended x) {
    const ExtendedFloat singleOverflowBound{0x1.ffffffp+127};  // half way from the largest float to 2^128
    // Fails for an infinity and a NaN as well, as the operand check would.
    const ExtendedFloat value = x.value;
    if (!(value < singleOverflowBound && value > -singleOverflowBound)) fpcheck::overflow();
    return static_cast<float>(value);
}

namespace fpcheck {
// Whether a double lies within `band` units in its last place of a point
// half way between two adjacent floats. For a normal double whose float is
// normal too, the 29 low bits of the significand are the ones that rounding
// to float drops, and they read 2^28 exactly at such a midpoint.
inline bool nearSingleMidpoint(double value, std::uint64_t band) {
    const auto bits = bitCopy<std::uint64_t>(value);
    constexpr std::uint64_t droppedBits = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t midpoint = std::uint64_t{1} << 28;
    const std::uint64_t dropped = bits & droppedBits;
    const std::uint64_t distance = dropped > midpoint ? dropped - midpoint : midpoint - dropped;
    return distance <= band;
}

// storeSingle(naturalLog(x)), out of line: the road for the rare arguments.
float extendedLogToSingle(float x);
}  // namespace fpcheck

// storeSingle(naturalLog(x)) for a single-precision x, with the same faults
// in the same order, and the same float.
//
// The extended logarithm costs about a hundred cycles, the double one a
// fraction of that, and a logarithmic axis takes one for every point. glibc's
// double log is within 0.52 units in its last place of the exact value, and
// the extended one within about one unit in its own last place, which is
// 2^-11 of a double's: so the two lie less than one double unit apart. Unless
// a single-precision midpoint lies that close to the double result, both
// round to the same float. A result within 16 units of a midpoint (a margin
// for a less careful libm) takes the extended road. The logarithm of a
// positive float is never zero nor below the normal range except at 1, whose
// logarithm 0 is exact either way, so the midpoint test applies to every
// other result. Compared for every positive finite float against the
// extended road: identical, with 138 arguments (of 2.1 billion) going that
// way. bench/log_check.cpp (bodeplot_log_check) makes that comparison.
//
// The double logarithm comes from doubleLog(x), which may also be taken
// ahead for a run of arguments: a library call inside a loop of extended
// arithmetic makes the compiler save and restore its x87 registers at every
// turn.
inline double doubleLog(float x) {
    // No check: for an argument that faults, the result is never used.
    return std::log(static_cast<double>(x));
}

inline float naturalLogToSingle(float x, double doubleLogOfX) {
    fpcheck::finiteOperand(x);
    if (x == 0) fpcheck::divisionByZero();
    if (x < 0) fpcheck::overflow();
    constexpr std::uint64_t band = 16;
    if (fpcheck::nearSingleMidpoint(doubleLogOfX, band)) return fpcheck::extendedLogToSingle(x);
    return static_cast<float>(doubleLogOfX);
}

inline float naturalLogToSingle(float x) { return naturalLogToSingle(x, doubleLog(x)); }

}  // namespace bodeplot
