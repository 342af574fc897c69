#include "plotter/figures.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bodeplot {

namespace {

// The plot's frequency axis as the figures walk it.
struct Axis {
    const ResponseData& data;

    bool usable(int i) const { return !data.logFrequency || data.frequency[static_cast<std::size_t>(i)] > 0; }
    double position(int i) const {
        const double f = data.frequency[static_cast<std::size_t>(i)];
        return data.logFrequency ? std::log10(f) : f;
    }
    // The frequency `fraction` of the way from point i to point i + 1; the
    // points' own frequencies at the ends, exactly.
    double frequencyAt(int i, double fraction) const {
        const auto k = static_cast<std::size_t>(i);
        if (fraction <= 0) return data.frequency[k];
        if (fraction >= 1) return data.frequency[k + 1];
        const double x = position(i) + fraction * (position(i + 1) - position(i));
        return data.logFrequency ? std::pow(10.0, x) : x;
    }
    Crossing crossing(int i, double fraction) const { return Crossing{frequencyAt(i, fraction), i, fraction}; }
};

double between(double a, double b, double fraction) {
    if (fraction <= 0) return a;
    if (fraction >= 1) return b;
    return a + fraction * (b - a);
}

// The levels a curve is watched for: `base` + k `period` for every whole k,
// or `base` alone when `period` is 0.
struct Levels {
    double base;
    double period;

    bool holds(double v) const {
        if (period == 0) return v == base;
        return std::fmod(v - base, period) == 0;
    }
    // The level strictly between a and b, if any (|a - b| is never more
    // than half a period where there is one, so there is one at most).
    std::optional<double> strictlyBetween(double a, double b) const {
        const double low = std::min(a, b), high = std::max(a, b);
        double level = base;
        if (period != 0) level = base + period * (std::floor((low - base) / period) + 1);
        if (level > low && level < high) return level;
        return std::nullopt;
    }
};

int side(double v, double level) { return v > level ? 1 : (v < level ? -1 : 0); }

// Every place where `values` (points 1 to n, continuous) passes one of the
// levels, in the points' order: within a step by interpolation, or on a
// point where the curve reaches the level and then, after any points that
// stay on it, goes on to the other side. A curve that only touches a
// level, or starts or ends on it, does not pass it. `found` takes the
// crossing and the level.
template <class Found>
void findCrossings(const Axis& axis, const std::vector<double>& values, int n, const Levels& levels, Found found) {
    for (int i = 1; i < n; ++i) {
        if (!axis.usable(i) || !axis.usable(i + 1)) continue;
        const double a = values[static_cast<std::size_t>(i)];
        const double b = values[static_cast<std::size_t>(i) + 1];
        if (a == b) continue;
        if (const std::optional<double> level = levels.strictlyBetween(a, b)) {
            found(axis.crossing(i, (*level - a) / (b - a)), *level);
            continue;
        }
        if (!levels.holds(b)) continue;
        int j = i + 2;
        while (j <= n && values[static_cast<std::size_t>(j)] == b) ++j;
        if (j <= n && side(values[static_cast<std::size_t>(j)], b) == -side(a, b)) found(axis.crossing(i, 1.0), b);
    }
}

// The step from one phase to the next, taken the shorter way round when
// it is more than 180 deg: between -180 and 180, a whole number of turns
// from the step as written, exactly whatever the phases' size (their
// difference as written may be out of a double's reach, their remainders
// by 360 never are).
double phaseStep(float from, float to) {
    const double step = static_cast<double>(to) - from;
    if (std::abs(step) <= 180) return step;
    const double turned = std::fmod(static_cast<double>(to), 360) - std::fmod(static_cast<double>(from), 360);
    return turned - 360 * std::round(turned / 360);
}

// The phases unwrapped (every step taken by phaseStep) and moved by a whole
// number of turns so that point 1 lies within one turn of -180: a curve
// with the same crossings of -180 + 360 k as the phases, in numbers small
// enough to be exact whatever the file's.
std::vector<double> unwrappedPhases(const ResponseData& data, int n) {
    std::vector<double> unwrapped(static_cast<std::size_t>(n) + 1, 0.0);
    const double first = data.phase[1];
    // Point 1 as written where it is small enough to stay so, as most are.
    unwrapped[1] = std::abs(first) < 360.0 * 1024 * 1024 ? first : std::fmod(first, 360);
    for (int i = 2; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        unwrapped[k] = unwrapped[k - 1] + phaseStep(data.phase[k - 1], data.phase[k]);
    }
    return unwrapped;
}

// The largest magnitude below which every whole number of degrees is a double.
constexpr double wholeDegreesExact = 9007199254740992.0;  // 2^53

// A phase crossover's level in the file's own terms near `written` (the
// phase of the step's first point, `unwrapped` on the curve): -180 + 360 k
// exactly. Where that is beyond a double's whole numbers, the level within
// one turn of 0 (-180), which is.
double levelAsWritten(double level, double unwrapped, double written) {
    const double turns = std::round((written - unwrapped) / 360);
    const double shifted = level + 360 * turns;
    if (std::abs(360 * turns) >= wholeDegreesExact || !std::isfinite(shifted)) return -180;
    return shifted;
}

PointValue pointValue(const ResponseData& data, const std::vector<float>& values, int i) {
    const auto k = static_cast<std::size_t>(i);
    return PointValue{values[k], data.frequency[k], i};
}

// The -3 dB point walking from the peak by `step` (-1 or +1).
CutoffSide cutoffSide(const Axis& axis, const ResponseData& data, int n, int peak, int step) {
    const double level = cutoffLevelOf(data.amplitude[static_cast<std::size_t>(peak)]);
    CutoffSide side;
    int i = peak;
    for (int j = peak + step; j >= 1 && j <= n; i = j, j += step) {
        const auto kj = static_cast<std::size_t>(j);
        const double now = data.amplitude[kj];
        if (now > level) continue;
        if (!axis.usable(i) || !axis.usable(j)) break;
        const double before = data.amplitude[static_cast<std::size_t>(i)];
        const double fraction = (before - level) / (before - now);
        // Steps are taken from the lower-numbered point.
        side.at = step > 0 ? axis.crossing(i, fraction) : axis.crossing(j, 1.0 - fraction);
        side.endFrequency = data.frequency[kj];
        return side;
    }
    side.endFrequency = data.frequency[static_cast<std::size_t>(i)];
    return side;
}

template <class T, class Key>
std::optional<std::size_t> smallest(const std::vector<T>& list, Key key) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::optional<double> k = key(list[i]);
        if (k && (!best || *k < *key(list[*best]))) best = i;
    }
    return best;
}

}  // namespace

DeviationFigures computeDeviation(const ResponseData& data, int points, std::string reference) {
    DeviationFigures deviation;
    deviation.reference = std::move(reference);
    const int n = std::clamp(points, 0, storedPoints(data));
    if (n < 1) return deviation;
    int amplitude = 1, phase = 1;
    std::vector<double> amplitudes(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        amplitudes[k] = data.amplitude[k];
        if (std::abs(data.amplitude[k]) > std::abs(data.amplitude[static_cast<std::size_t>(amplitude)])) amplitude = i;
        if (std::abs(data.phase[k]) > std::abs(data.phase[static_cast<std::size_t>(phase)])) phase = i;
    }
    deviation.amplitude = pointValue(data, data.amplitude, amplitude);
    deviation.phase = pointValue(data, data.phase, phase);
    const Axis axis{data};
    for (const double level : deviationLevels) {
        LevelCrossings crossings{level, {}};
        findCrossings(axis, amplitudes, n, Levels{level, 0},
                      [&](const Crossing& c, double) { crossings.at.push_back(c); });
        deviation.crossings.push_back(std::move(crossings));
    }
    return deviation;
}

double phaseMarginOf(double phase) {
    // Brought within one turn first, exactly: phases of any size.
    const double margin = std::fmod(phase, 360) + 180;
    double brought = margin - 360 * std::floor((margin + 180) / 360);
    // A rounding at the very ends of the range.
    if (brought >= 180) brought -= 360;
    if (brought < -180) brought = -180;
    return brought;
}

double cutoffLevelOf(float peak) {
    const double level = static_cast<double>(peak) - cutoffDrop;
    // A peak so large that 3 dB less is the peak again: the level just below.
    if (level < peak) return level;
    return std::nextafter(static_cast<double>(peak), -HUGE_VAL);
}

ResponseFigures computeFigures(const ResponseData& data, int points) {
    ResponseFigures figures;
    const int n = std::clamp(points, 0, storedPoints(data));
    figures.points = n;
    figures.logFrequency = data.logFrequency;
    if (n < 1) return figures;

    int lowF = 1, highF = 1, lowA = 1, highA = 1, lowP = 1, highP = 1;
    for (int i = 2; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (data.frequency[k] < data.frequency[static_cast<std::size_t>(lowF)]) lowF = i;
        if (data.frequency[k] > data.frequency[static_cast<std::size_t>(highF)]) highF = i;
        if (data.amplitude[k] < data.amplitude[static_cast<std::size_t>(lowA)]) lowA = i;
        if (data.amplitude[k] > data.amplitude[static_cast<std::size_t>(highA)]) highA = i;
        if (data.phase[k] < data.phase[static_cast<std::size_t>(lowP)]) lowP = i;
        if (data.phase[k] > data.phase[static_cast<std::size_t>(highP)]) highP = i;
    }
    figures.lowFrequency = data.frequency[static_cast<std::size_t>(lowF)];
    figures.highFrequency = data.frequency[static_cast<std::size_t>(highF)];
    figures.lowAmplitude = pointValue(data, data.amplitude, lowA);
    figures.highAmplitude = pointValue(data, data.amplitude, highA);
    figures.lowPhase = pointValue(data, data.phase, lowP);
    figures.highPhase = pointValue(data, data.phase, highP);
    figures.first = pointValue(data, data.amplitude, 1);
    figures.peakRise = static_cast<double>(figures.highAmplitude.value) - figures.first.value;

    const Axis axis{data};
    // Lower frequencies lie towards point 1 unless the file runs downwards.
    const bool descending = data.frequency[1] > data.frequency[static_cast<std::size_t>(n)];
    CutoffSide towardFirst = cutoffSide(axis, data, n, highA, -1);
    CutoffSide towardLast = cutoffSide(axis, data, n, highA, +1);
    figures.cutoffLevel = cutoffLevelOf(figures.highAmplitude.value);
    figures.belowPeak = descending ? towardLast : towardFirst;
    figures.abovePeak = descending ? towardFirst : towardLast;

    const std::vector<double> phases = unwrappedPhases(data, n);
    std::vector<double> amplitudes(static_cast<std::size_t>(n) + 1, 0.0);
    for (int i = 1; i <= n; ++i) amplitudes[static_cast<std::size_t>(i)] = data.amplitude[static_cast<std::size_t>(i)];

    // The phase at a place within a step, in the first point's own range.
    const auto phaseAt = [&](const Crossing& c) {
        const auto k = static_cast<std::size_t>(c.segment);
        if (c.fraction >= 1) return static_cast<double>(data.phase[k + 1]);
        return between(data.phase[k], data.phase[k] + phaseStep(data.phase[k], data.phase[k + 1]), c.fraction);
    };
    findCrossings(axis, amplitudes, n, Levels{0, 0}, [&](const Crossing& c, double) {
        GainCrossover g{c, phaseAt(c), 0, std::nullopt};
        g.phaseMargin = phaseMarginOf(g.phase);
        if (c.frequency > 0) g.delayMargin = g.phaseMargin / (360 * c.frequency);
        figures.gainCrossovers.push_back(g);
    });
    findCrossings(axis, phases, n, Levels{-180, 360}, [&](const Crossing& c, double level) {
        const auto k = static_cast<std::size_t>(c.segment);
        const double amplitude = between(data.amplitude[k], data.amplitude[k + 1], c.fraction);
        // The level in the file's own terms near the step's first point.
        const double phase = c.fraction >= 1 ? data.phase[k + 1] : levelAsWritten(level, phases[k], data.phase[k]);
        figures.phaseCrossovers.push_back(PhaseCrossover{c, phase, amplitude, -amplitude});
    });

    figures.gainMargin = smallest(figures.phaseCrossovers, [](const PhaseCrossover& p) -> std::optional<double> {
        return std::abs(p.gainMargin);
    });
    figures.phaseMargin = smallest(figures.gainCrossovers, [](const GainCrossover& g) -> std::optional<double> {
        return std::abs(g.phaseMargin);
    });
    figures.delayMargin = smallest(figures.gainCrossovers, [](const GainCrossover& g) -> std::optional<double> {
        if (g.delayMargin && *g.delayMargin >= 0) return g.delayMargin;
        return std::nullopt;
    });
    return figures;
}

}  // namespace bodeplot
