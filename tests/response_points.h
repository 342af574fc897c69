#pragma once
// A response record from a table of points, as the loader leaves it:
// index 0 holds no point.
#include <cstdint>
#include <vector>

#include "plotter/response_data.h"

namespace bodeplot::testkit {

struct Point {
    float frequency, amplitude, phase;
};

inline ResponseData responseOf(const std::vector<Point>& points, bool logFrequency) {
    ResponseData data;
    data.pointCount = static_cast<std::int16_t>(points.size());
    data.logFrequency = logFrequency;
    data.frequency.assign(1, 0.0f);
    data.amplitude.assign(1, 0.0f);
    data.phase.assign(1, 0.0f);
    for (const Point& p : points) {
        data.frequency.push_back(p.frequency);
        data.amplitude.push_back(p.amplitude);
        data.phase.push_back(p.phase);
    }
    return data;
}

}  // namespace bodeplot::testkit
