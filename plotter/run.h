#pragma once
// The whole run of the program, from the banner to the end.
#include "screen/display.h"
#include "plotter/readout.h"
#include "plotter/response_data.h"
#include "plotter/scaling.h"
#include "screen/console.h"

namespace bodeplot {

// The run's own records; they live until the run ends.
struct PlotterRun {
    explicit PlotterRun(Display& display) : console(display) {}
    Console console;
    ResponseData data;
    ResponseData asRead;  // the values as the file gave them, for the readout
    ReadoutStore readout;
    PlotLimits limits;
    AxisLabels labels;
};

// Never returns: every ending throws RunEnded once the display is back in
// its start mode.
[[noreturn]] void runPlotter(Display& display);

}  // namespace bodeplot
