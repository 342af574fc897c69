#include "plotter/run.h"

#include <poll.h>

#include <cerrno>
#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "core/run_end.h"
#include "numeric/extended_float.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "screen/line_editor.h"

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

bool isNextFileKey(const Key& key) {
    return (key.kind == KeyKind::character && (key.code == 'n' || key.code == ' ')) ||
           (key.kind == KeyKind::extended && key.code == scan::pageDown);
}

bool isPreviousFileKey(const Key& key) {
    return (key.kind == KeyKind::character && (key.code == 'p' || key.code == '\b')) ||
           (key.kind == KeyKind::extended && key.code == scan::pageUp);
}

// The run from the banner to the end: the prompt answered by the user, or
// by `answer` as if typed; the plot; the key loop.
// How often the keys are looked at while a pipe has nothing to read.
constexpr int keyLookMs = 100;

// While a pipe named has nothing to read yet, the keys that end the
// program still do: q, Q, Ctrl+C, and the end of the keyboard. Returns once
// the file has something to read (or its writer is gone).
void waitWithKeys(int descriptor, void* context) {
    Console& console = *static_cast<Console*>(context);
    for (;;) {
        pollfd ready{descriptor, POLLIN, 0};
        const int n = ::poll(&ready, 1, keyLookMs);
        if (n > 0 || (n < 0 && errno != EINTR)) return;
        const Key key = console.display->readKey(0);
        if (key.kind == KeyKind::breakKey || key.kind == KeyKind::endOfInput ||
            (key.kind == KeyKind::character && (key.code == 'q' || key.code == 'Q'))) {
            endProgram(console);
        }
    }
}

[[noreturn]] void plot(PlotterRun& run, const PromptAnswer* answer) {
    Console& console = run.console;
    run.data.logFrequency = false;
    clearScreen(console);
    writeBanner(console);
    if (answer == nullptr) {
        run.fileName = readLineWithPrompt(console, filePrompt);
        presentScreen(console);
        if (run.handsOverFile) console.display->showFile(ShownFile{run.fileName->c_str(), true, 0, 1});
        loadResponseData(run.data, *run.fileName);
    } else {
        showAnsweredPrompt(console, filePrompt, answer->file.shownAs.empty() ? answer->file.path : answer->file.shownAs);
        presentScreen(console);
        if (run.handsOverFile) console.display->showFile(ShownFile{answer->file.path.c_str(), answer->typed, 0, 1});
        if (answer->typed) {
            run.fileName = answer->file.path;
            loadResponseData(run.data, *run.fileName);
        } else {
            // A person at the keys can end the wait for a pipe.
            if (console.display->redirected()) {
                loadNamedResponseData(run.data, answer->file);
            } else {
                loadNamedResponseData(run.data, answer->file, waitWithKeys, &console);
            }
        }
    }
    // Drawing rewrites the values in place; the readout shows them as read.
    run.asRead = run.data;
    drawPlot(run);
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

void drawPlot(PlotterRun& run) {
    scaleToPlot(run.console, run.data, run.limits, run.labels);
    drawFrame(run.console, run.limits, run.labels);
    drawCurves(run.console, run.data);
}

void runPlotterWith(PlotterRun& run, const PromptAnswer* answer) {
    run.console.reportMovesOn = run.steps.reportMovesOn;
    try {
        plot(run, answer);
    } catch (const FatalError& error) {
        reportFatalError(run.console, error.message);
    } catch (const std::bad_alloc&) {
        reportFatalError(run.console, "Out of memory");
    }
}

void runPlotter(Display& display, const std::optional<NamedDataFile>& file) {
    PlotterRun run(display);
    if (!file) runPlotterWith(run, nullptr);
    const PromptAnswer answer{*file, false};
    runPlotterWith(run, &answer);
}

}  // namespace bodeplot
