#pragma once
// Standard input as a data file among several.

namespace bodeplot {

// A copy of all that `descriptor` (standard input) gives, in an anonymous
// file of its own, for a run of several files that may come back to it:
// its descriptor, or -1 when it cannot be made (the descriptor is then
// read as it is, once).
int keepWhole(int descriptor);

}  // namespace bodeplot
