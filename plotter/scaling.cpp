#include "plotter/scaling.h"

#include <algorithm>
#include <cstddef>

#include "core/run_end.h"
#include "plotter/fp_check.h"

namespace bodeplot {

namespace {

// Equal values replace the extreme found so far, so the last of several
// equal extremes is the one kept (it shows only in the sign of a zero).
void widenExtremes(const ResponseData& data, std::size_t count, PlotLimits& extremes) {
    for (std::size_t i = 1; i <= count; ++i) {
        if (data.frequency[i] >= extremes.xMax) extremes.xMax = data.frequency[i];
        if (data.frequency[i] <= extremes.xMin) extremes.xMin = data.frequency[i];
        if (data.amplitude[i] >= extremes.yMax) extremes.yMax = data.amplitude[i];
        if (data.amplitude[i] <= extremes.yMin) extremes.yMin = data.amplitude[i];
    }
}

// Every point lies within the extremes, so the frequency and amplitude
// quotients lie in 0..1, and a phase maps to about half its own magnitude:
// no coordinate of finite data leaves single-precision range. A zero span
// makes the first quotient 0/0, which ends the run with "Overflow" before
// anything is drawn. The phase scale is fixed: -180 to +180 degrees over 178
// rows, wider phases land outside the rectangle. The spans are the same for
// every point, so they are worked out once; each point is then mapped in
// turn, its frequency first, as the faults must come in that order.
//
// The double logarithms of a block of frequencies are taken ahead of the
// block's mapping (see doubleLog); each is checked and rounded in its place.
void mapPoints(ResponseData& data, std::size_t count, const PlotLimits& extremes) {
    const CheckedExtended xSpan = CheckedExtended{extremes.xMax} - extremes.xMin;
    const CheckedExtended ySpan = CheckedExtended{extremes.yMax} - extremes.yMin;
    constexpr std::size_t blockSize = 64;
    double logs[blockSize];
    for (std::size_t first = 1; first <= count; first += blockSize) {
        const std::size_t last = std::min(count, first + blockSize - 1);
        if (data.logFrequency) {
            for (std::size_t i = first; i <= last; ++i) logs[i - first] = doubleLog(data.frequency[i]);
        }
        for (std::size_t i = first; i <= last; ++i) {
            float& x = data.frequency[i];
            float& amplitudeY = data.amplitude[i];
            float& phaseY = data.phase[i];
            if (data.logFrequency) x = naturalLogToSingle(x, logs[i - first]);
            x = storeSingle((CheckedExtended{x} - extremes.xMin) / xSpan * 540 + 48);
            amplitudeY = storeSingle(186 - (CheckedExtended{amplitudeY} - extremes.yMin) / ySpan * 178);
            phaseY = storeSingle(186 - (CheckedExtended{phaseY} * 178 + 32040) / 360);
        }
    }
}

std::size_t pointsOf(const ResponseData* data) {
    return data == nullptr || data->pointCount < 1 ? 0 : static_cast<std::size_t>(data->pointCount);
}

// Scaling up to the points' mapping: the extremes into `limits` (on a
// logarithmic axis the frequencies' as logarithms) and `labels`, and the
// frequency check. The extremes start from the first point and go over the
// file's points, then over an overlay's, as over one file's.
void findScale(Console& console, const ResponseData& data, const ScaleExtras& extras, PlotLimits& limits,
               AxisLabels& labels) {
    const ResponseData& first = pointsOf(&data) > 0 ? data : *extras.overlay;
    limits.xMax = limits.xMin = first.frequency[1];
    limits.yMax = limits.yMin = first.amplitude[1];
    widenExtremes(data, pointsOf(&data), limits);
    if (pointsOf(extras.overlay) > 0) widenExtremes(*extras.overlay, pointsOf(extras.overlay), limits);
    if (extras.spanOneAmplitude && limits.yMax == limits.yMin) {
        limits.yMax = storeSingle(CheckedExtended{limits.yMax} + 1);
        limits.yMin = storeSingle(CheckedExtended{limits.yMin} - 1);
    }
    // Kept before any logarithm: the frame shows the frequencies as read.
    labels.lowFrequency = limits.xMin;
    labels.highFrequency = limits.xMax;
    labels.highAmplitude = limits.yMax;
    labels.lowAmplitude = limits.yMin;

    if (data.logFrequency) {
        if (!(limits.xMin > 0)) {
            printLine(console, frequencyStopMessage);
            stopProgram(console);
        }
        limits.xMax = naturalLogToSingle(limits.xMax);
        limits.xMin = naturalLogToSingle(limits.xMin);
    }
}

}  // namespace

void scaleToPlot(Console& console, ResponseData& data, PlotLimits& limits, AxisLabels& labels,
                 const ScaleExtras& extras) {
    // With no points the extremes are undefined: the labels show 0 and the
    // frame is drawn without curves.
    if (pointsOf(&data) + pointsOf(extras.overlay) == 0) {
        labels = AxisLabels{};
        limits = plotRectangle;
        return;
    }
    findScale(console, data, extras, limits, labels);
    mapPoints(data, pointsOf(&data), limits);
    if (pointsOf(extras.overlay) > 0) {
        extras.overlay->logFrequency = data.logFrequency;
        mapPoints(*extras.overlay, pointsOf(extras.overlay), limits);
    }
    limits = plotRectangle;
}

void checkScale(Console& console, const ResponseData& data, const ScaleExtras& extras) {
    if (pointsOf(&data) + pointsOf(extras.overlay) == 0) return;
    PlotLimits extremes;
    AxisLabels labels;
    findScale(console, data, extras, extremes, labels);
    // Every point lies within the extremes: a zero span makes every
    // quotient of the mapping 0/0, the first of them at point 1.
    if (extremes.xMax == extremes.xMin || extremes.yMax == extremes.yMin) fail("Overflow");
}

}  // namespace bodeplot
