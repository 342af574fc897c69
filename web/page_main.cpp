// The page's program: runs the plotter on the page's display, one run after
// another, for as long as the page is open. The files the page puts on the
// drive come to the run as files dropped on a window do: at the prompt the
// first answers it, in a plot or at a report they join the list of files
// after the one shown, which then pages through them as the native displays
// do; a list (the examples, links) ends the run and starts one of its own,
// as files named on the command line. The page calls in through the
// functions below while the run waits, and takes from them what the program
// knows: the fit, the colours, the saved picture's form and the figures.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/run_end.h"
#include "platform/kit/screen_colours.h"
#include "platform/kit/screen_fit.h"
#include "platform/kit/screen_picture.h"
#include "platform/kit/shown_name.h"
#include "plotter/band.h"
#include "plotter/figures.h"
#include "plotter/figures_format.h"
#include "plotter/file_list.h"
#include "plotter/picture_run.h"
#include "plotter/reference.h"
#include "web/taken_keys.h"
#include "web/web_display.h"
#include "web/web_keys.h"

using namespace bodeplot;

namespace {

WebDisplay& pageDisplay() {
    static WebDisplay display;
    return display;
}

// What the page's switches chose; each run takes it as it begins.
PlotChoices& pageChoices() {
    static PlotChoices choices;
    return choices;
}

// The files the next run shows.
std::vector<NamedDataFile>& nextFiles() {
    static std::vector<NamedDataFile> files;
    return files;
}

// The reference picked with "Compare with…", and the one every run shows
// its files against (none, or that one).
Reference& pageReference() {
    static Reference reference;
    return reference;
}
const Reference*& shownReference() {
    static const Reference* shown = nullptr;
    return shown;
}

}  // namespace

extern "C" {

// A key pressed: 1 when it is one of the keys the run uses where it stands
// (and goes to it), 2 for the full screen key, 0 for one the page leaves to
// the browser. `modifiers`: 1 Ctrl, 2 Shift, 4 Alt.
EMSCRIPTEN_KEEPALIVE int pageKeyDown(const char* key, const char* code, int modifiers) {
    const BrowserKey event{key, code, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0};
    if (isFullScreenKey(event)) return 2;
    const std::optional<Key> typed = keyOfBrowserKey(event);
    if (!typed || !runTakesKey(*typed, pageDisplay().shownPlot() != nullptr)) return 0;
    // Ctrl with a letter is the browser's (Ctrl+H history, Ctrl+I page
    // information, Ctrl+M), even where the PC keyboard makes it a control
    // character the line editor knows; Ctrl+C stays Break.
    if (event.ctrl && !event.alt && typed->kind == KeyKind::character && event.key.size() == 1) return 0;
    pageDisplay().type(*typed);
    return 1;
}

// A file or a folder now on the drive (a folder standing for the files
// directly in it), to plot next.
EMSCRIPTEN_KEEPALIVE void pageDrop(const char* path) { pageDisplay().drop(path); }

// The page's dashes switch: 1 carries the phase's dash pattern along the
// whole curve, 0 starts it afresh on every segment (the plot's own rule).
// The plots shown from then on take it; pageShowAgain shows the plot that
// shows in it at once.
EMSCRIPTEN_KEEPALIVE void pageSetDashes(int continuous) { pageChoices().continuousDashes = continuous != 0; }

EMSCRIPTEN_KEEPALIVE void pagePoint(int x, int y, int onScreen) { pageDisplay().pointAt(x, y, onScreen != 0); }

// The gestures on the plot, at screen pixels: `kind` 0 a wheel step (`a`
// the column, `b` the steps, in above 0), 1 a pan of `a` quarters, 2 the
// whole file, 3 a drag begun at (a, b), 4 moved to column a, 5 ended there.
// 1 where a band was chosen: the page then wakes the run.
EMSCRIPTEN_KEEPALIVE int pageGesture(int kind, int a, int b) {
    WebDisplay& display = pageDisplay();
    switch (kind) {
        case 0: return display.zoomAt(a, b) ? 1 : 0;
        case 1: return display.pan(a) ? 1 : 0;
        case 2: return display.showWhole() ? 1 : 0;
        case 3: display.beginDragAt(a, b); return 0;
        case 4: display.moveDragTo(a); return 0;
        case 5: return display.endDragAt(a) ? 1 : 0;
        default: return 0;
    }
}

// The bits of the plot that shows (640 x 200, 80 bytes a row), or null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pagePlotBits() {
    const GraphicsScreen* plot = pageDisplay().shownPlot();
    return plot != nullptr ? plot->bits.data() : nullptr;
}

// The figures of the shown plot as `bodeplot --info=json` writes them,
// read again from its file by the plot's own reader; "" in text mode.
// Asked for once the plot shows, so that the plot comes first.
EMSCRIPTEN_KEEPALIVE const char* pageFiguresJson() {
    static std::string text;
    text.clear();
    const TitleReadout* file = pageDisplay().plotFile();
    if (file == nullptr || file->fileName.empty()) return text.c_str();
    const auto drawing = std::make_unique<PictureRun>();
    drawing->run.choices = pageChoices();
    ResponseData& data = drawing->run.asRead;
    // The points of the band shown, where one is; a difference's as a file's.
    const std::optional<FrequencyBand> band = pageDisplay().shownBand();
    const Reference* reference = shownReference();
    drawing->run.reference = reference;
    try {
        if (file->fileTyped) {
            loadResponseData(data, file->fileName);
            takeReference(data, reference);
            if (band) keepPointsInBand(data, *band);
        } else {
            // A step of a simulator's export: the one its text names.
            NamedDataFile named{file->fileName, -1};
            const std::vector<std::string> steps = namedFileSteps(named, drawing->run.choices.reading);
            for (std::size_t i = 0; i < steps.size(); ++i) {
                if (steps[i] == file->fileStep) named.step = i;
            }
            if (!readPlotData(*drawing, named, band).empty()) return text.c_str();
        }
    } catch (const FatalError&) {
        return text.c_str();
    } catch (const RunEnded&) {
        return text.c_str();
    }
    ResponseFigures figures = computeFigures(data, storedPoints(data));
    if (showsDifference(reference)) figures.deviation = computeDeviation(data, storedPoints(data), reference->name);
    text = figuresJson(shownFileName(ShownFile{file->fileName.c_str(), file->fileTyped, 0, 1}), figures, band);
    return text.c_str();
}

// The screen's size in a space of width x height device pixels, in whole
// steps of `step` of them (the page's whole CSS pixels): width, height and
// the whole scale (0 between the whole scales), until the next call.
EMSCRIPTEN_KEEPALIVE const int* pageFit(int width, int height, int step) {
    static int fit[3];
    const ScreenFit shown = fillScreen(width, height, step);
    fit[0] = shown.width;
    fit[1] = shown.height;
    fit[2] = shown.scale;
    return fit;
}

// The screen's colours as the canvas takes them (RGBA bytes): black, the
// text's grey (the cursor's too) and the plot's white.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pageColours() {
    static const std::uint32_t colours[3] = {inPixelOrder(pictureBlack, PixelOrder::rgbaBytes),
                                             inPixelOrder(pictureGrey, PixelOrder::rgbaBytes),
                                             inPixelOrder(pictureWhite, PixelOrder::rgbaBytes)};
    return colours;
}

// The saved picture's form, as `bodeplot -o` writes it: the lit pixels'
// red, green and blue, then how many picture pixels a screen pixel takes
// across and down.
EMSCRIPTEN_KEEPALIVE const int* pageSavedForm() {
    constexpr std::uint32_t lit = savedPicture.foreground;
    static const int form[5] = {static_cast<int>(lit >> 16 & 0xFF), static_cast<int>(lit >> 8 & 0xFF),
                                static_cast<int>(lit & 0xFF), savedPicture.pixelWidth, savedPicture.pixelHeight};
    return form;
}

// The screen painted at width x height pixels (RGBA bytes), until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* pageFitted(int width, int height) {
    static std::vector<std::uint32_t> picture;
    picture = pageDisplay().fittedPicture(width, height);
    return picture.data();
}

EMSCRIPTEN_KEEPALIVE const char* pagePlotName() {
    static std::string name;
    name = pageDisplay().plotPictureName();
    return name.c_str();
}

// A list of files that replaces the one shown: each of them named in turn
// (the first with `first` set), then the run ends wherever it stands and a
// fresh one shows them in that order, as files named on the command line.
EMSCRIPTEN_KEEPALIVE void pageListFile(const char* path, int first) {
    if (first != 0) nextFiles().clear();
    nextFiles().push_back(NamedDataFile{path, 0, false, true});
}
// "Compare with…": the file at `path` on the drive (named `name`) becomes
// the reference, drawn over the plots (`difference` 0) or taken from them
// (1); "" when it was read, else the message why not, the reference shown
// staying as it was.
EMSCRIPTEN_KEEPALIVE const char* pageSetReference(const char* path, const char* name, int difference) {
    static std::string message;
    message.clear();
    Reference read{difference != 0 ? ReferenceUse::difference : ReferenceUse::overlay, path, name, {}};
    try {
        loadNamedResponseData(read.data, NamedDataFile{path, -1});
    } catch (const FatalError& error) {
        message = error.message;
        return message.c_str();
    }
    pageReference() = std::move(read);
    shownReference() = &pageReference();
    return message.c_str();
}
// The reference's use (0 overlay, 1 difference), or none (-1: dropped).
EMSCRIPTEN_KEEPALIVE void pageReferenceUse(int use) {
    if (use < 0) {
        shownReference() = nullptr;
        return;
    }
    pageReference().use = use != 0 ? ReferenceUse::difference : ReferenceUse::overlay;
    if (!pageReference().path.empty()) shownReference() = &pageReference();
}
// The plot that shows, shown again against the reference as it now is.
EMSCRIPTEN_KEEPALIVE void pageShowAgain() {
    if (pageDisplay().shownPlot() != nullptr) pageDisplay().type(Key{KeyKind::referenceChanged, 0});
}

EMSCRIPTEN_KEEPALIVE void pageStartList() {
    // One end at a time: a second would end the run of the list too.
    if (!pageDisplay().keyWaiting(KeyKind::endOfInput)) pageDisplay().type(Key{KeyKind::endOfInput, 0});
}

}  // extern "C"

int main() {
    WebDisplay& display = pageDisplay();
    for (;;) {
        try {
            runPlotterOverFiles(display, std::exchange(nextFiles(), {}), std::nullopt, shownReference(), pageChoices());
        } catch (const RunEnded&) {}
    }
}
