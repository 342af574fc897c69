#pragma once
// The benchmarks' largest response as read from its file: a first-order
// low-pass over three decades, 10 Hz to 10 kHz with its corner at 1 kHz,
// in the most points a file may hold.
#include <cmath>
#include <cstddef>
#include <numbers>

#include "plotter/response_data.h"

namespace bodeplot {

inline ResponseData lowPassResponse(bool logFrequency) {
    ResponseData data;
    data.pointCount = maxPointCount;
    data.logFrequency = logFrequency;
    const auto size = static_cast<std::size_t>(maxPointCount) + 1;
    data.frequency.assign(size, 0.0f);
    data.amplitude.assign(size, 0.0f);
    data.phase.assign(size, 0.0f);
    for (std::size_t k = 1; k < size; ++k) {
        const double frequency = 10.0 * std::pow(10.0, 3.0 * static_cast<double>(k - 1) / (maxPointCount - 1));
        const double ratio = frequency / 1000.0;
        data.frequency[k] = static_cast<float>(frequency);
        data.amplitude[k] = static_cast<float>(-10.0 * std::log10(1.0 + ratio * ratio));
        data.phase[k] = static_cast<float>(-std::atan(ratio) * 180.0 / std::numbers::pi);
    }
    return data;
}

}  // namespace bodeplot
