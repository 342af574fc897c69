#include "plotter/scaling.h"

#include <algorithm>
#include <cstddef>

#include "plotter/fp_check.h"

namespace bodeplot {

namespace {

// Equal values replace the extreme found so far, so the last of several
// equal extremes is the one kept (it shows only in the sign of a zero).
void findExtremes(const ResponseData& data, std::size_t count, PlotLimits& extremes) {
    extremes.xMax = extremes.xMin = data.frequency[1];
    extremes.yMax = extremes.yMin = data.amplitude[1];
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

}  // namespace

void scaleToPlot(Console& console, ResponseData& data, PlotLimits& limits, AxisLabels& labels) {
    // With no points the extremes are undefined: the labels show 0 and the
    // frame is drawn without curves.
    if (data.pointCount < 1) {
        labels = AxisLabels{};
        limits = plotRectangle;
        return;
    }
    const auto count = static_cast<std::size_t>(data.pointCount);

    findExtremes(data, count, limits);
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

    mapPoints(data, count, limits);

    limits = plotRectangle;
}

}  // namespace bodeplot
