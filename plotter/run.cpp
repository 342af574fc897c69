#include "plotter/run.h"

#include <cmath>
#include <optional>
#include <string>

#include "plotter/curves.h"
#include "plotter/frame.h"
#include "screen/extended_float.h"
#include "screen/line_editor.h"
#include "screen/run_end.h"

namespace bodeplot {

namespace {

constexpr std::string_view title = "Screen Plot Routine";
constexpr std::string_view filePrompt = "Name of input file (D:\\Path\\Name.ext) ";

void writeBanner(Console& console) {
    const std::string ruleLine(80, '*');
    for (int i = 0; i < 3; ++i) printLine(console, "");
    printLine(console, ruleLine);
    for (int i = 0; i < 2; ++i) printLine(console, "");
    // 40 - 19 / 2.0 is 30.5, which rounds to the even 30.
    const ExtendedFloat centre = ExtendedFloat{40.0} - static_cast<ExtendedFloat>(title.size()) / 2.0;
    tabTo(console, static_cast<std::int16_t>(extended::rint(centre)));
    printLine(console, title);
    for (int i = 0; i < 3; ++i) printLine(console, "");
    printLine(console, ruleLine);
    for (int i = 0; i < 6; ++i) printLine(console, "");
}

// The loaded data drawn on the graphics screen: scaled in place, then the
// frame and the curves.
void drawPlot(PlotterRun& run) {
    scaleToPlot(run.console, run.data, run.limits, run.labels);
    drawFrame(run.console, run.limits, run.labels);
    drawCurves(run.console, run.data);
}

// The run from the banner to the end: the prompt answered by the user, or
// by `file` as if typed; the plot; the key loop.
[[noreturn]] void plot(PlotterRun& run, const std::optional<NamedDataFile>& file) {
    Console& console = run.console;
    run.data.logFrequency = false;
    clearScreen(console);
    writeBanner(console);
    if (file) {
        showAnsweredPrompt(console, filePrompt, file->path);
        presentScreen(console);
        loadNamedResponseData(run.data, *file);
    } else {
        const std::string typed = readLineWithPrompt(console, filePrompt);
        presentScreen(console);
        loadResponseData(run.data, typed);
    }
    // Drawing rewrites the values in place; the readout shows them as read.
    run.asRead = run.data;
    drawPlot(run);
    console.display->showReadout(buildReadoutTable(run.readout, run.asRead, run.data, console.graphics));
    for (;;) {
        const Key key = pollKey(console);
        if (key.kind == KeyKind::character && (key.code == 'q' || key.code == 'Q')) break;
        if (key.kind == KeyKind::none) awaitKeyboard(console);
    }
    endProgram(console);
}

}  // namespace

void runPlotter(Display& display, const std::optional<NamedDataFile>& file) {
    PlotterRun run(display);
    try {
        plot(run, file);
    } catch (const FatalError& error) {
        reportFatalError(run.console, error.message);
    }
}

std::string drawPlotPicture(PictureRun& drawing, const NamedDataFile& file) {
    PlotterRun& run = drawing.run;
    try {
        loadNamedResponseData(run.data, file);
        drawPlot(run);
    } catch (const FatalError& error) {
        return error.message;
    } catch (const RunEnded&) {
        // Scaling's stop is the one ending short of a fatal error.
        return std::string(frequencyStopMessage);
    }
    run.data = ResponseData{};
    return {};
}

PlotPicture finishedPicture(const PictureRun& drawing) {
    return PlotPicture{rasterWidth, rasterHeight, rasterRowBytes, drawing.run.console.graphics.bits.data()};
}

}  // namespace bodeplot
