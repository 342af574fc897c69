/*
 * Cuts a response down to a frequency band and words the band's ends for messages. Points sit at
 * indices 1 to n of three parallel vectors, slot 0 being skipped, and the filter shortens the
 * vectors and pointCount together. pointsInBand filters a copy, so the loaded response stays
 * whole.
 */
#include "plotter/band.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "plotter/figures_format.h"

namespace bodeplot {

void keepPointsInBand(ResponseData& data, const FrequencyBand& band) {
    const auto stored = static_cast<std::size_t>(std::max(storedPoints(data), 0));
    std::size_t kept = 0;
    for (std::size_t i = 1; i <= stored; ++i) {
        if (!inBand(band, data.frequency[i])) continue;
        ++kept;
        if (kept == i) continue;
        // kept never passes i, so this overwrites only slots already read: with points 2 and 4 of
        // 4 in the band, 2 moves to 1 and 4 to 2.
        data.frequency[kept] = data.frequency[i];
        data.amplitude[kept] = data.amplitude[i];
        data.phase[kept] = data.phase[i];
    }
    for (std::vector<float>* values : {&data.frequency, &data.amplitude, &data.phase}) {
        // One more than kept, for slot 0; an empty vector stays empty.
        if (!values->empty()) values->resize(kept + 1);
    }
    data.pointCount = static_cast<std::int16_t>(kept);
}

ResponseData pointsInBand(const ResponseData& file, const FrequencyBand& band) {
    ResponseData shown = file;
    keepPointsInBand(shown, band);
    return shown;
}

std::string bandEndText(float end) { return std::isinf(end) ? std::string() : floatJson(end); }

std::string fewerPointsMessage(const FrequencyBand& band) {
    std::string message = "fewer than " + std::to_string(leastBandPoints) + " points ";
    if (std::isinf(band.low)) return message + "up to " + bandEndText(band.high);
    message += "from " + bandEndText(band.low);
    return message + (std::isinf(band.high) ? " up" : " to " + bandEndText(band.high));
}

bool frequencySpan(const ResponseData& data, float& low, float& high) {
    bool any = false;
    const auto stored = static_cast<std::size_t>(storedPoints(data));
    for (std::size_t i = 1; i <= stored; ++i) {
        const float f = data.frequency[i];
        if (!std::isfinite(f) || (data.logFrequency && !(f > 0))) continue;
        // The first usable point sets both ends, whatever the caller passed in; without one they
        // stay untouched.
        if (!any || f < low) low = f;
        if (!any || f > high) high = f;
        any = true;
    }
    return any;
}

}  // namespace bodeplot
