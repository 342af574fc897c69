#pragma once
// The whole run of the program, from the banner to the end.
#include <optional>
#include <string>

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

// The whole run: the banner, the prompt for the data file's name, the plot,
// the key loop. With `file` the prompt is answered by a file named on the
// command line: its name is shown after the prompt as if typed, and the file
// is opened as the host names it. Never returns: every ending throws
// RunEnded once the display is back in its start mode.
[[noreturn]] void runPlotter(Display& display, const std::optional<NamedDataFile>& file = std::nullopt);

// The plot of a named file drawn on `run`'s graphics screen, nothing shown
// and no key awaited: "" once drawn, otherwise the message of the report
// that would have ended the run. For exporting pictures.
std::string drawPlotOfFile(PlotterRun& run, const NamedDataFile& file);

}  // namespace bodeplot
