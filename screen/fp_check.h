#pragma once
// Real arithmetic as the program does it: an expression is evaluated with a
// 64-bit significand (x86-64 long double), rounded to single precision only
// where its result is stored, and a floating-point fault ends the run:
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
// Each operation needs an Extended operand to be checked: a float or an
// integer that meets an Extended is widened exactly, but a float operation on
// two floats stays an unchecked single-precision one. So the first operand
// of every innermost group is made Extended, for example
//   storeSingle((Extended{a} - b) / (Extended{c} - b) * 540 + 48)
// and the expression is evaluated in the order C++ groups it.

namespace bodeplot {

struct Extended {
    Extended(long double v) : value(v) {}  // implicit: floats and integers widen exactly
    long double value;
};

namespace fpcheck {
// The run's end for a faulting operation; kept out of line, off the fast path.
[[noreturn]] void overflow();
[[noreturn]] void divisionByZero();

inline long double finiteOperand(Extended x) {
    if (!__builtin_isfinite(x.value)) overflow();
    return x.value;
}

inline Extended finiteResult(long double r) {
    if (!__builtin_isfinite(r)) overflow();
    return Extended{r};
}
}  // namespace fpcheck

// Inline, so that an expression stays in registers: passed through memory
// the 80-bit operands would cost a store-forwarding stall at every call.
inline Extended operator+(Extended a, Extended b) {
    return fpcheck::finiteResult(fpcheck::finiteOperand(a) + fpcheck::finiteOperand(b));
}
inline Extended operator-(Extended a, Extended b) {
    return fpcheck::finiteResult(fpcheck::finiteOperand(a) - fpcheck::finiteOperand(b));
}
inline Extended operator*(Extended a, Extended b) {
    return fpcheck::finiteResult(fpcheck::finiteOperand(a) * fpcheck::finiteOperand(b));
}
inline Extended operator/(Extended a, Extended b) {
    const long double dividend = fpcheck::finiteOperand(a);
    const long double divisor = fpcheck::finiteOperand(b);
    if (divisor == 0) {
        if (dividend == 0) fpcheck::overflow();
        fpcheck::divisionByZero();
    }
    return fpcheck::finiteResult(dividend / divisor);
}

// The natural logarithm, with a 64-bit significand. Its pole at zero is a
// division by zero and a negative argument an invalid operation.
Extended naturalLog(Extended x);

// Rounds to single precision, ties to even. A value whose rounding exceeds the
// largest single-precision value ends the run with "Overflow" instead of
// becoming an infinity; one below the single-precision range becomes a
// subnormal value or zero.
inline float storeSingle(Extended x) {
    constexpr long double singleOverflowBound = 0x1.ffffffp+127L;  // half way from the largest float to 2^128
    const long double value = fpcheck::finiteOperand(x);
    if (value >= singleOverflowBound || value <= -singleOverflowBound) fpcheck::overflow();
    return static_cast<float>(value);
}

}  // namespace bodeplot
