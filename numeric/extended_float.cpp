#include "numeric/extended_float.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace bodeplot::extended {

#if BODEPLOT_SOFT_EXTENDED
ExtendedFloat fromDecimal(std::uint64_t digits, std::int64_t power) { return soft::fromDecimal(digits, power); }
#else
// strtold rounds the exact decimal value correctly, and the text it is
// given holds no decimal point, so the locale cannot change it.
ExtendedFloat fromDecimal(std::uint64_t digits, std::int64_t power) {
    char text[48];
    std::snprintf(text, sizeof text, "%" PRIu64 "e%" PRId64, digits, power);
    return std::strtold(text, nullptr);
}
#endif

}  // namespace bodeplot::extended
