/*
 * Ends the run for faulting operations and computes the checked logarithm, testing for a
 * non-finite operand first, then zero, then a negative one, so that each fault gets its own
 * message.
 */
#include "plotter/fp_check.h"

#include "core/run_end.h"

namespace bodeplot {

namespace fpcheck {
void overflow() { fail("Overflow"); }
void divisionByZero() { fail("Division by zero"); }
}  // namespace fpcheck

CheckedExtended naturalLog(CheckedExtended x) {
    const ExtendedFloat argument = fpcheck::finiteOperand(x);
    if (argument == 0) fpcheck::divisionByZero();
    if (argument < 0) fpcheck::overflow();
    return fpcheck::finiteResult(extended::log(argument));
}

namespace fpcheck {
float extendedLogToSingle(float x) { return storeSingle(naturalLog(x)); }
}  // namespace fpcheck

}  // namespace bodeplot
