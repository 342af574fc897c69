#include "screen/fp_check.h"

#include <cmath>

#include "screen/run_end.h"

namespace bodeplot {

namespace {

// A long double rounds to an infinity in single precision from the midpoint
// between the largest float, (2 - 2^-23) * 2^127, and 2^128 on: that midpoint
// ties to the even 2^128.
constexpr long double singleOverflowBound = 0x1.ffffffp+127L;

long double finiteOperand(Extended x) {
    if (!std::isfinite(x.value)) fail("Overflow");
    return x.value;
}

// With finite operands, a sum, difference, product or quotient by a nonzero
// divisor fails to be finite only when it is too large.
Extended finiteResult(long double r) {
    if (!std::isfinite(r)) fail("Overflow");
    return Extended{r};
}

}  // namespace

Extended operator+(Extended a, Extended b) { return finiteResult(finiteOperand(a) + finiteOperand(b)); }
Extended operator-(Extended a, Extended b) { return finiteResult(finiteOperand(a) - finiteOperand(b)); }
Extended operator*(Extended a, Extended b) { return finiteResult(finiteOperand(a) * finiteOperand(b)); }

Extended operator/(Extended a, Extended b) {
    const long double dividend = finiteOperand(a);
    const long double divisor = finiteOperand(b);
    if (divisor == 0) fail(dividend == 0 ? "Overflow" : "Division by zero");
    return finiteResult(dividend / divisor);
}

Extended naturalLog(Extended x) {
    const long double argument = finiteOperand(x);
    if (argument == 0) fail("Division by zero");
    if (argument < 0) fail("Overflow");
    return finiteResult(std::log(argument));
}

float storeSingle(Extended x) {
    const long double value = finiteOperand(x);
    if (std::fabs(value) >= singleOverflowBound) fail("Overflow");
    return static_cast<float>(value);
}

}  // namespace bodeplot
