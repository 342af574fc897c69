#pragma once
// The run of one file, from the banner to the end: the prompt, answered by
// the user or by a file named, the plot and its keys. The runs of several
// files one after the other are plotter/file_list.h's.
#include <optional>
#include <string>

#include "core/display.h"
#include "core/frequency_band.h"
#include "plotter/readout.h"
#include "plotter/reference.h"
#include "plotter/response_data.h"
#include "plotter/scaling.h"
#include "screen/console.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

// What a run knows of the files shown with it: the plot's keys for the
// next file (n, Space, PgDn) and the previous one (p, Backspace, PgUp)
// leave the run (RunLeft) where there is such a file, and a report's key
// moves on. All off, the run is the run of one file, which ignores those
// keys.
struct FileSteps {
    bool toPrevious = false;
    bool toNext = false;
    bool reportMovesOn = false;
};

// What the command line chose for every file's run: how files named are
// read, and whether the phase's dash pattern runs on along the whole curve
// (--dashes=continuous) instead of starting afresh on every segment.
struct PlotChoices {
    FileReading reading;
    bool continuousDashes = false;
};

// The run's own records; they live until the run ends.
struct PlotterRun {
    explicit PlotterRun(Display& display) : console(display) {}
    Console console;
    FileSteps steps;
    // The run hands its file to the display once the prompt is answered
    // (Display::showFile); off where the list of files has done so.
    bool handsOverFile = true;
    std::optional<std::string> fileName;  // as typed at the prompt, once it is
    PlotChoices choices;
    ResponseData data;
    ResponseData asRead;  // the values shown as the file gave them, for the readout
    ResponseData file;    // the whole file as read, for the bands shown next
    // The band asked for, none for the whole file; it stays for the next
    // file's run. `tooFew`: this file holds fewer than 2 points in it and
    // shows whole.
    std::optional<FrequencyBand> band;
    bool tooFew = false;
    ReadoutStore readout;
    PlotLimits limits;
    AxisLabels labels;
    // The reference every file is shown against (drawn over it, or taken
    // from it), kept by the caller; none where null.
    const Reference* reference = nullptr;
    ResponseData overlay;  // the reference's points as an overlay draws them
};

// Whether the plot has a use for `key` (a front end that shares its keys
// with others takes only these): q and Q, and the keys to the next file (n,
// Space, PgDn) and the previous one (p, Backspace, PgUp), which the run of
// one file ignores.
bool plotTakesKey(const Key& key);

// The whole run: the banner, the prompt for the data file's name, the plot,
// the key loop. With `file` the prompt is answered by a file named on the
// command line: its name is shown after the prompt as if typed, and the file
// is opened as the host names it. Never returns: every ending throws
// RunEnded once the display is back in its start mode.
[[noreturn]] void runPlotter(Display& display, const std::optional<NamedDataFile>& file = std::nullopt);

// What answers the prompt of a run.
struct PromptAnswer {
    NamedDataFile file;
    // `file.path` was typed at the prompt of an earlier run: it is shown as
    // typed and read by the rules of a typed name again.
    bool typed = false;
};

// The run on records the caller keeps, with the prompt typed at (no
// answer) or answered. Never returns: every ending throws RunEnded, a step
// to another file or a file dropped on the display throws RunLeft.
[[noreturn]] void runPlotterWith(PlotterRun& run, const PromptAnswer* answer);

// The loaded data drawn on the graphics screen: scaled in place, then the
// frame and the curves; with a reference to draw over them, its points
// scaled with the file's, and its curves after the file's own.
void drawPlot(PlotterRun& run);

// The file shown, as the display is handed it, with the run's reference.
ShownFile shownFile(const PlotterRun& run, const char* name, bool typed, std::size_t index, std::size_t count);

// What the display is told of the band the run shows.
ShownBand shownBand(const PlotterRun& run);

// The plot of `choice` drawn in place of the one shown, and handed to the
// display (band and readout): true where it was. A band of fewer than 2
// points, the points already shown, or points whose plot would end the run
// (a stop or a report) leave the plot as it is.
bool showChosenBand(PlotterRun& run, const BandChoice& choice);

}  // namespace bodeplot
