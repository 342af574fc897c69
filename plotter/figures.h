#pragma once
// The figures a Bode plot is read for, worked out from the values as the
// reader holds them (before any scaling): the extremes, the peak, the
// -3 dB points, the gain crossovers (0 dB) with their phase and delay
// margins, the phase crossovers (-180 deg modulo 360) with their gain
// margins, and the smallest margins. Plain records; the standard library
// alone.
//
// The points are taken in the file's order, as the plot joins them. A
// figure between two neighbouring points is interpolated linearly in the
// plot's own frequency axis: log10 f on a logarithmic axis, f on a linear
// one, so that it lies where the plot draws it. Every other value at that
// place (the phase at a gain crossover, the amplitude at a phase crossover)
// is interpolated with the same fraction of the step.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "plotter/response_data.h"

namespace bodeplot {

// A value of the file and the point that holds it (the first of several).
struct PointValue {
    float value = 0;
    float frequency = 0;
    int point = 0;  // 1 to the count
};

// A place between two points (or on one) where a curve reaches a level.
struct Crossing {
    double frequency = 0;
    int segment = 0;      // between point `segment` and the next
    double fraction = 0;  // of that step, 0 to 1 (1: on the next point)
};

// Where the amplitude passes 0 dB.
struct GainCrossover {
    Crossing at;
    double phase = 0;        // deg, in the neighbouring points' own range
    double phaseMargin = 0;  // deg, phase + 180 in -180 up to (not with) 180
    // deg / (360 deg x frequency): seconds when the frequencies are in Hz.
    // Nothing at a frequency of 0 or below (a linear axis allows them).
    std::optional<double> delayMargin;
};

// Where the phase passes -180 deg (or -180 + 360 k: a step from near -180
// to near +180 is a wrap, and one crossing).
struct PhaseCrossover {
    Crossing at;
    double phase = 0;       // deg, the level reached as the file writes it (-180, 180, -540, ...)
    double amplitude = 0;   // dB
    double gainMargin = 0;  // dB, -amplitude
};

// The peak's -3 dB point on one side: where the amplitude first falls to
// 3 dB below the peak, walking away from the peak towards that side's end
// of the data; nothing when it stays above all the way.
struct CutoffSide {
    std::optional<Crossing> at;
    float endFrequency = 0;  // the frequency of the last point walked to
};

// Where a curve passes one level, in the points' order.
struct LevelCrossings {
    double level = 0;
    std::vector<Crossing> at;
};

// The figures of a difference of two measurements (the file minus a
// reference): how far it strays from 0, and where it passes the usual
// limits of a comparison.
struct DeviationFigures {
    std::string reference;                  // the reference's name, as messages write it
    PointValue amplitude;                   // the peak deviation: the amplitude farthest from 0 dB
    PointValue phase;                       // the phase farthest from 0 deg
    std::vector<LevelCrossings> crossings;  // +1, -1, +3 and -3 dB
};

// The levels a difference's amplitude is watched for, dB.
inline constexpr double deviationLevels[] = {1, -1, 3, -3};

struct ResponseFigures {
    int points = 0;  // the count the plot uses
    bool logFrequency = false;
    // The rest holds only with at least one point.
    float lowFrequency = 0, highFrequency = 0;
    PointValue lowAmplitude, highAmplitude;  // highAmplitude is the peak
    PointValue lowPhase, highPhase;
    PointValue first;                 // point 1's amplitude
    double peakRise = 0;              // dB, the peak above point 1's amplitude
    double cutoffLevel = 0;           // dB, of the -3 dB points (cutoffLevelOf the peak)
    CutoffSide belowPeak, abovePeak;  // lower and higher frequencies than the peak's
    std::vector<GainCrossover> gainCrossovers;
    std::vector<PhaseCrossover> phaseCrossovers;
    // The smallest margins, as indices into the lists: the gain margin
    // nearest 0 dB, the phase margin nearest 0 deg, the least delay margin
    // that is 0 or more (the first of equals in each). Nothing when the
    // list has none.
    std::optional<std::size_t> gainMargin;
    std::optional<std::size_t> phaseMargin;
    std::optional<std::size_t> delayMargin;
    // Of a difference, with at least one point.
    std::optional<DeviationFigures> deviation;
};

// The level of the -3 dB points, below the peak.
constexpr double cutoffDrop = 3.0;

// The -3 dB points' level for `peak`: peak - cutoffDrop, or where that is
// the peak again (a peak of 1e17 dB), the next double below the peak.
double cutoffLevelOf(float peak);

// The figures of points 1 to `points` of `data` (at most storedPoints of
// it). On a logarithmic axis a step to or from a frequency of 0 or below
// (which the plot refuses) has no crossing.
ResponseFigures computeFigures(const ResponseData& data, int points);

// The deviation figures of a difference, points 1 to `points` of `data`
// as computeFigures takes them; the first of equals is the one named.
DeviationFigures computeDeviation(const ResponseData& data, int points, std::string reference);

// phase + 180 brought into -180 up to (not with) +180, exactly for phases
// of any size.
double phaseMarginOf(double phase);

}  // namespace bodeplot
