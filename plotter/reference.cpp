/*
 * Replaces a loaded response by its difference from a reference, for runs that show one.
 * takeReference decides whether that applies and differenceResponse does the work: it puts the
 * reference's points in frequency order once, then goes through the file's points in their own
 * order, interpolating the reference at each and subtracting. A search position carried from one
 * point to the next keeps the matching cheap.
 */
#include "plotter/reference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/run_end.h"

namespace bodeplot {

namespace {

// The reference's points in frequency order (points of one frequency in
// the file's order), each with its place on the plot's axis.
struct SortedPoint {
    float frequency;
    double position;
    std::size_t index;
};

double axisPosition(float frequency, bool logFrequency) {
    return logFrequency ? std::log10(static_cast<double>(frequency)) : static_cast<double>(frequency);
}

std::vector<SortedPoint> sortedPoints(const ResponseData& reference, bool logFrequency) {
    std::vector<SortedPoint> points;
    const auto count = static_cast<std::size_t>(storedPoints(reference));
    points.reserve(count);
    bool ordered = true;
    for (std::size_t i = 1; i <= count; ++i) {
        const float f = reference.frequency[i];
        // Negated so that a NaN is left out along with zero and negative values.
        if (logFrequency && !(f > 0)) continue;
        if (!points.empty() && f < points.back().frequency) ordered = false;
        points.push_back(SortedPoint{f, axisPosition(f, logFrequency), i});
    }
    // Measurements mostly come in order already.
    if (!ordered) {
        // Stable, so that of several points at one frequency the file's first stays first and is
        // the one a lookup finds.
        std::stable_sort(points.begin(), points.end(),
                         [](const SortedPoint& a, const SortedPoint& b) { return a.frequency < b.frequency; });
    }
    return points;
}

// The first of `sorted` at `f` or above, where there is one. A file in
// frequency order finds it a step or two on from where the point before
// found its own, so that it walks the reference once.
std::size_t firstAtOrAbove(const std::vector<SortedPoint>& sorted, float f, std::size_t hint) {
    const auto byFrequency = [](const SortedPoint& p, float value) { return p.frequency < value; };
    // The hint holds only while the point before it is still below `f`; when the file steps back
    // in frequency, the search restarts at 0.
    std::size_t i = hint < sorted.size() && (hint == 0 || sorted[hint - 1].frequency < f) ? hint : 0;
    for (const std::size_t end = std::min(sorted.size(), i + 4); i < end; ++i) {
        if (!(sorted[i].frequency < f)) return i;
    }
    return static_cast<std::size_t>(
        std::lower_bound(sorted.begin() + static_cast<std::ptrdiff_t>(i), sorted.end(), f, byFrequency) -
        sorted.begin());
}

float storedDifference(double value) {
    const auto stored = static_cast<float>(value);
    if (!std::isfinite(stored)) fail("Overflow");
    return stored;
}

}  // namespace

ResponseData differenceResponse(const ResponseData& file, const ResponseData& reference,
                                std::string_view referenceName) {
    // The file's axis governs both responses; the reference's own flag is not consulted.
    const bool logFrequency = file.logFrequency;
    const std::vector<SortedPoint> sorted = sortedPoints(reference, logFrequency);
    const auto count = static_cast<std::size_t>(storedPoints(file));
    ResponseData difference;
    difference.logFrequency = logFrequency;
    difference.frequency.assign(1, 0.0f);
    difference.amplitude.assign(1, 0.0f);
    difference.phase.assign(1, 0.0f);
    for (std::vector<float>* values : {&difference.frequency, &difference.amplitude, &difference.phase}) {
        values->reserve(count + 1);
    }
    if (!sorted.empty()) {
        const float low = sorted.front().frequency, high = sorted.back().frequency;
        std::size_t hint = 0;
        for (std::size_t i = 1; i <= count; ++i) {
            const float f = file.frequency[i];
            // A NaN fails this too. Passing it guarantees a point at or above `f` and, where that
            // point is not at `f` itself, one below it.
            if (!(f >= low && f <= high)) continue;
            hint = firstAtOrAbove(sorted, f, hint);
            const auto above = sorted.begin() + static_cast<std::ptrdiff_t>(hint);
            const std::size_t upper = above->index;
            double amplitude = reference.amplitude[upper];
            double phase = reference.phase[upper];
            if (above->frequency != f) {
                const SortedPoint& below = *(above - 1);
                const std::size_t lower = below.index;
                // The neighbours lie on either side of `f`, so the divisor is not zero. On a
                // logarithmic axis 1000 between 100 and 10000 gives (3 - 2) / (4 - 2) = 0.5.
                const double fraction =
                    (axisPosition(f, logFrequency) - below.position) / (above->position - below.position);
                const double lowAmplitude = reference.amplitude[lower];
                const double lowPhase = reference.phase[lower];
                double step = phase - lowPhase;
                // From 170 to -170 the step is -340, which rounds to -1 turn and becomes +20, so
                // halfway reads 180 and not 0.
                if (std::abs(step) > 180) step -= 360 * std::round(step / 360);
                amplitude = lowAmplitude + fraction * (amplitude - lowAmplitude);
                phase = lowPhase + fraction * step;
            }
            double phaseDifference = file.phase[i] - phase;
            // A file's 170 less a reference's -170 is 340; floor(520 / 360) is 1, which leaves
            // -20. Exactly 180 or -180 stays.
            if (phaseDifference > 180 || phaseDifference < -180) {
                phaseDifference -= 360 * std::floor((phaseDifference + 180) / 360);
            }
            difference.frequency.push_back(f);
            difference.amplitude.push_back(storedDifference(file.amplitude[i] - amplitude));
            difference.phase.push_back(storedDifference(phaseDifference));
        }
    }
    // The size counts index 0, so 3 entries are 2 points. A reference with no usable points ends
    // here too.
    if (difference.frequency.size() < 3) {
        fail("fewer than 2 points within " + std::string(referenceName) + "'s frequencies");
    }
    difference.pointCount = static_cast<std::int16_t>(difference.frequency.size() - 1);
    return difference;
}

void takeReference(ResponseData& data, const Reference* reference) {
    if (!showsDifference(reference)) return;
    // The difference is built whole before it is assigned, so a failure leaves `data` as loaded.
    data = differenceResponse(data, reference->data, reference->name);
}

}  // namespace bodeplot
