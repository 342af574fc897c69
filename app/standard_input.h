#pragma once
// Standard input as a data file among several, and the three standard
// descriptors kept for what they are.

namespace bodeplot {

// A copy of all that `descriptor` (standard input) gives, in an anonymous
// file of its own, for a run of several files that may come back to it:
// its descriptor, or -1 when it cannot be made (the descriptor is then
// read as it is, once).
int keepWhole(int descriptor);

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null, so
// that nothing opened later takes its number and gets what is meant for
// it; call before anything else is opened. Bit n of the answer is set when
// descriptor n was closed.
unsigned reserveStandardDescriptors();

}  // namespace bodeplot
