#include "plotter/run.h"

#include <cmath>
#include <string>

#include "plotter/curves.h"
#include "plotter/frame.h"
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
    const long double centre = 40.0L - static_cast<long double>(title.size()) / 2.0L;
    tabTo(console, static_cast<std::int16_t>(std::nearbyint(centre)));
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
    run.fileName = readLineWithPrompt(console, filePrompt);
    presentScreen(console);
    loadResponseData(run.data, *run.fileName);
    plotLoaded(run);
}

// The same run with the prompt answered: the name is written after it as
// if typed.
[[noreturn]] void plotNamed(PlotterRun& run, const PromptAnswer& answer) {
    Console& console = run.console;
    run.data.logFrequency = false;
    clearScreen(console);
    writeBanner(console);
    showAnsweredPrompt(console, filePrompt, answer.file.path);
    presentScreen(console);
    if (answer.typed) {
        run.fileName = answer.file.path;
        loadResponseData(run.data, *run.fileName);
    } else {
        loadNamedResponseData(run.data, answer.file);
    }
    plotLoaded(run);
}

bool isNextFileKey(const Key& key) {
    return (key.kind == KeyKind::character && (key.code == 'n' || key.code == ' ')) ||
           (key.kind == KeyKind::extended && key.code == scan::pageDown);
}

bool isPreviousFileKey(const Key& key) {
    return (key.kind == KeyKind::character && (key.code == 'p' || key.code == '\b')) ||
           (key.kind == KeyKind::extended && key.code == scan::pageUp);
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
        if (key.kind == KeyKind::fileDropped) throw RunLeft{RunLeft::Way::dropped, console.display->droppedFile()};
        if (run.steps.toNext && isNextFileKey(key)) throw RunLeft{RunLeft::Way::next, {}};
        if (run.steps.toPrevious && isPreviousFileKey(key)) throw RunLeft{RunLeft::Way::previous, {}};
    }
    endProgram(console);
}

}  // namespace

void runPlotterWith(PlotterRun& run, const PromptAnswer* answer) {
    run.console.reportMovesOn = run.steps.reportMovesOn;
    try {
        if (answer == nullptr) plot(run);
        plotNamed(run, *answer);
    } catch (const FatalError& error) {
        reportFatalError(run.console, error.message);
    }
}

void runPlotter(Display& display) {
    PlotterRun run(display);
    runPlotterWith(run, nullptr);
}

void runPlotterOnFile(Display& display, const NamedDataFile& file) {
    PlotterRun run(display);
    const PromptAnswer answer{file, false};
    runPlotterWith(run, &answer);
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
