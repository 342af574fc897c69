#include "plotter/run.h"

#include <cmath>
#include <string>

#include "plotter/curves.h"
#include "plotter/frame.h"
#include "screen/extended_float.h"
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

[[noreturn]] void plotLoaded(PlotterRun& run);

[[noreturn]] void plot(PlotterRun& run) {
    Console& console = run.console;
    run.data.logFrequency = false;
    clearScreen(console);
    writeBanner(console);
    const std::string fileName = readLineWithPrompt(console, filePrompt);
    presentScreen(console);
    loadResponseData(run.data, fileName);
    plotLoaded(run);
}

// The same run for a file named on the command line: its name is written
// after the prompt as if typed.
[[noreturn]] void plotNamed(PlotterRun& run, const NamedDataFile& file) {
    Console& console = run.console;
    run.data.logFrequency = false;
    clearScreen(console);
    writeBanner(console);
    showAnsweredPrompt(console, filePrompt, file.path);
    presentScreen(console);
    loadNamedResponseData(run.data, file);
    plotLoaded(run);
}

// From the loaded data to the end: scaling, the plot, the key loop.
[[noreturn]] void plotLoaded(PlotterRun& run) {
    Console& console = run.console;
    // Scaling rewrites the values in place.
    run.asRead = run.data;
    scaleToPlot(console, run.data, run.limits, run.labels);
    drawFrame(console, run.limits, run.labels);
    drawCurves(console, run.data);
    console.display->showReadout(buildReadoutTable(run.readout, run.asRead, run.data, console.graphics));
    for (;;) {
        const Key key = pollKey(console);
        if (key.kind == KeyKind::character && (key.code == 'q' || key.code == 'Q')) break;
        if (key.kind == KeyKind::none) awaitKeyboard(console);
    }
    endProgram(console);
}

}  // namespace

void runPlotter(Display& display) {
    PlotterRun run(display);
    try {
        plot(run);
    } catch (const FatalError& error) {
        reportFatalError(run.console, error.message);
    }
}

void runPlotterOnFile(Display& display, const NamedDataFile& file) {
    PlotterRun run(display);
    try {
        plotNamed(run, file);
    } catch (const FatalError& error) {
        reportFatalError(run.console, error.message);
    }
}

std::string drawPlotOfFile(PlotterRun& run, const NamedDataFile& file) {
    Console& console = run.console;
    try {
        loadNamedResponseData(run.data, file);
        scaleToPlot(console, run.data, run.limits, run.labels);
        drawFrame(console, run.limits, run.labels);
        drawCurves(console, run.data);
    } catch (const FatalError& error) {
        return error.message;
    } catch (const RunEnded&) {
        // Scaling's stop is the one ending short of a fatal error.
        return std::string(frequencyStopMessage);
    }
    return {};
}

}  // namespace bodeplot
