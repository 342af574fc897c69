#pragma once
// Scaling of the loaded response into plot coordinates.
#include <string_view>

#include "plotter/response_data.h"
#include "screen/console.h"

namespace bodeplot {

struct PlotLimits {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
};

// The plot area on the screen, in pixels, all four edges included. Scaling
// puts the data on these numbers, and the frame's viewport and window span
// exactly them, so that world and pixel agree.
inline constexpr PlotLimits plotRectangle{48, 588, 8, 186};

// The extremes as read from the file (never logarithms), shown by the frame.
struct AxisLabels {
    float lowFrequency = 0, highFrequency = 0, highAmplitude = 0, lowAmplitude = 0;
};

// The message written ahead of the stop for a non-positive frequency on a
// logarithmic axis.
constexpr std::string_view frequencyStopMessage = "Error !!! Frequency must be greater than Zero!";

// What a plot scales besides a file's own points.
struct ScaleExtras {
    // A reference drawn over the file: scaled with it as if one file held
    // the points of both, the file's first, on the file's axis.
    ResponseData* overlay = nullptr;
    // A difference: amplitudes that are all one value v, which no span
    // could scale, span v - 1 dB to v + 1 dB instead, and the frame shows
    // those. Two measurements that agree give just that.
    bool spanOneAmplitude = false;
};

// Finds the extremes, keeps them in `labels`, rewrites the three arrays of
// `data` in place with plot coordinates and leaves the plot rectangle in
// `limits`. A non-positive frequency on a logarithmic axis stops the run
// with a message on the console; a zero span throws FatalError("Overflow").
void scaleToPlot(Console& console, ResponseData& data, PlotLimits& limits, AxisLabels& labels,
                 const ScaleExtras& extras = {});

// Ends the run as scaleToPlot would for `data`, with the same stop or
// fatal error, without mapping a point: for a reader of the data that
// draws nothing.
void checkScale(Console& console, const ResponseData& data, const ScaleExtras& extras = {});

}  // namespace bodeplot
