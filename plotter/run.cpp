#include "plotter/run.h"

#include <poll.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "core/run_end.h"
#include "drive/printable_name.h"
#include "numeric/extended_float.h"
#include "plotter/band.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "plotter/picture_run.h"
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

bool isQuitKey(const Key& key) { return key.kind == KeyKind::character && (key.code == 'q' || key.code == 'Q'); }

// The run from the banner to the end: the prompt answered by the user, or
// by `answer` as if typed; the plot; the key loop.
[[noreturn]] void plot(PlotterRun& run, const PromptAnswer* answer) {
    Console& console = run.console;
    run.data.logFrequency = false;
    clearScreen(console);
    writeBanner(console);
    if (answer == nullptr) {
        run.fileName = readLineWithPrompt(console, filePrompt);
        presentScreen(console);
        if (run.handsOverFile) console.display->showFile(shownFile(run, run.fileName->c_str(), true, 0, 1));
        loadResponseData(run.data, *run.fileName);
        applyAxisChoice(run.data, run.choices.reading);
    } else {
        // A path with control characters shows quoted, however it came: named
        // on the command line, dropped, or found in a directory of either.
        showAnsweredPrompt(console, filePrompt, answer->typed ? answer->file.path : printableName(answer->file.path));
        presentScreen(console);
        if (run.handsOverFile)
            console.display->showFile(shownFile(run, answer->file.path.c_str(), answer->typed, 0, 1));
        if (answer->typed) {
            run.fileName = answer->file.path;
            loadResponseData(run.data, *run.fileName);
            applyAxisChoice(run.data, run.choices.reading);
        } else {
            // A person at the keys can end the wait for a pipe.
            if (console.display->redirected()) {
                loadNamedResponseData(run.data, answer->file, run.choices.reading);
            } else {
                loadNamedResponseData(run.data, answer->file, run.choices.reading, waitWithKeys, &console);
            }
        }
    }
    // A difference stands in for the file, its bands taken as a file's.
    takeReference(run.data, run.reference);
    // Drawing rewrites the values in place; the readout shows them as read,
    // and the bands shown next are taken from the whole file.
    run.file = run.data;
    run.tooFew = false;
    if (run.band) {
        ResponseData shown = pointsInBand(run.file, *run.band);
        run.tooFew = storedPoints(shown) < leastBandPoints;
        if (!run.tooFew) run.data = std::move(shown);
    }
    run.asRead = run.data;
    drawPlot(run);
    console.display->showBand(shownBand(run));
    console.display->showReadout(buildReadoutTable(run.readout, run.asRead, run.data, console.graphics));
    for (;;) {
        const Key key = pollKey(console);
        if (isQuitKey(key)) break;
        if (key.kind == KeyKind::none) awaitKeyboard(console);
        if (key.kind == KeyKind::fileDropped) throw RunLeft{RunLeft::Way::dropped, console.display->droppedFile()};
        if (key.kind == KeyKind::bandChosen) showChosenBand(run, console.display->chosenBand());
        if (key.kind == KeyKind::referenceChanged) throw RunLeft{RunLeft::Way::again, {}};
        if (run.steps.toNext && isNextFileKey(key)) throw RunLeft{RunLeft::Way::next, {}};
        if (run.steps.toPrevious && isPreviousFileKey(key)) throw RunLeft{RunLeft::Way::previous, {}};
    }
    endProgram(console);
}

}  // namespace

bool plotTakesKey(const Key& key) { return isQuitKey(key) || isNextFileKey(key) || isPreviousFileKey(key); }

void drawPlot(PlotterRun& run) {
    ScaleExtras extras;
    const bool overlay = run.reference != nullptr && run.reference->use == ReferenceUse::overlay;
    if (overlay) {
        // The reference's points in the band shown, as the file's.
        run.overlay = run.reference->data;
        if (run.band && !run.tooFew) keepPointsInBand(run.overlay, *run.band);
        extras.overlay = &run.overlay;
    }
    extras.spanOneAmplitude = showsDifference(run.reference);
    scaleToPlot(run.console, run.data, run.limits, run.labels, extras);
    drawFrame(run.console, run.limits, run.labels);
    drawCurves(run.console, run.data, run.choices.continuousDashes);
    if (overlay) drawCurvesIn(run.console, run.overlay, referenceCurves);
}

ShownFile shownFile(const PlotterRun& run, const char* name, bool typed, std::size_t index, std::size_t count) {
    ShownFile file{name, typed, index, count};
    if (run.reference != nullptr) {
        file.reference = run.reference->path.c_str();
        file.difference = showsDifference(run.reference);
    }
    return file;
}

ShownBand shownBand(const PlotterRun& run) {
    ShownBand shown;
    shown.whole = !run.band || run.tooFew;
    if (run.band) shown.asked = *run.band;
    shown.tooFew = run.tooFew;
    shown.logFrequency = run.file.logFrequency;
    frequencySpan(run.asRead, shown.low, shown.high);
    frequencySpan(run.file, shown.fileLow, shown.fileHigh);
    return shown;
}

namespace {

bool samePoints(const ResponseData& a, const ResponseData& b) {
    return a.pointCount == b.pointCount && a.frequency == b.frequency && a.amplitude == b.amplitude &&
           a.phase == b.phase;
}

}  // namespace

bool showChosenBand(PlotterRun& run, const BandChoice& choice) {
    ResponseData shown = choice.whole ? run.file : pointsInBand(run.file, choice.band);
    if (storedPoints(shown) < leastBandPoints || samePoints(shown, run.asRead)) return false;
    // Drawn first where nothing shows: a band whose plot would end the run
    // leaves the plot shown as it is.
    const auto attempt = std::make_unique<PictureRun>();
    PlotterRun& drawn = attempt->run;
    drawn.data = shown;
    drawn.reference = run.reference;
    if (!choice.whole) drawn.band = choice.band;
    try {
        drawPlot(drawn);
    } catch (const FatalError&) {
        return false;
    } catch (const RunEnded&) {
        return false;
    }
    run.console.graphics = drawn.console.graphics;
    run.data = std::move(drawn.data);
    run.limits = drawn.limits;
    run.labels = drawn.labels;
    run.asRead = std::move(shown);
    if (choice.whole) {
        run.band.reset();
    } else {
        run.band = choice.band;
    }
    run.tooFew = false;
    Display& display = *run.console.display;
    presentScreen(run.console);
    display.showBand(shownBand(run));
    display.showReadout(buildReadoutTable(run.readout, run.asRead, run.data, run.console.graphics));
    return true;
}

void runPlotterWith(PlotterRun& run, const PromptAnswer* answer) {
    run.console.reportMovesOn = run.steps.reportMovesOn;
    run.console.reportStepsBack = run.steps.toPrevious;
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
