/*
 * Turns figures into text, in a shortest form for JSON and in the screen's own number form.
 */
#include "plotter/figures_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "plotter/shortest_number.h"
#include "screen/number_form.h"

namespace bodeplot {

std::string floatJson(float value) { return shortest(value); }
std::string doubleJson(double value) { return shortest(value); }

std::string screenNumber(float value) { return numberWithoutSignPlace(value); }

std::string screenNumber(double value) {
    if (std::abs(value) <= std::numeric_limits<float>::max()) return screenNumber(static_cast<float>(value));
    // NaN fails the comparison above, so it ends here along with the infinities. Finite values
    // beyond float's range go on, 1e39 giving 1E+39.
    if (!std::isfinite(value)) return "none";
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.7G", value);
    return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace bodeplot
