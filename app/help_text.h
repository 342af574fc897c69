#pragma once
// What `bodeplot --help` prints, and the usage lines a usage error ends with.

namespace bodeplot {

// The usage lines, then (for --help) the rest of the help.
extern const char* const usageLines;
extern const char* const helpText;

}  // namespace bodeplot
