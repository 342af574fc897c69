// The page's program: runs the plotter on the page's display, one run after
// another, for as long as the page is open. The files the page puts on the
// drive come to the run as files dropped on a window do: at the prompt the
// first answers it, in a plot or at a report they join the list of files
// after the one shown, which then pages through them as the native displays
// do. The page calls in through the functions below while the run waits.
#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "plotter/figures.h"
#include "plotter/figures_format.h"
#include "plotter/file_list.h"
#include "platform/kit/shown_name.h"
#include "plotter/picture_run.h"
#include "web/taken_keys.h"
#include "web/web_display.h"
#include "web/web_keys.h"

using namespace bodeplot;

namespace {

WebDisplay& pageDisplay() {
    static WebDisplay display;
    return display;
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

EMSCRIPTEN_KEEPALIVE void pagePoint(int x, int y, int onScreen) { pageDisplay().pointAt(x, y, onScreen != 0); }

// The bits of the plot that shows (640 x 200, 80 bytes a row), or null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pagePlotBits() {
    const GraphicsScreen* plot = pageDisplay().shownPlot();
    return plot != nullptr ? plot->bits.data() : nullptr;
}

// The figures of the shown plot as text for people (as `bodeplot --info`
// prints them), read again from its file by the plot's own reader; "" in
// text mode. Asked for once the plot shows, so that the plot comes first.
EMSCRIPTEN_KEEPALIVE const char* pageFigures() {
    static std::string text;
    text.clear();
    const TitleReadout* file = pageDisplay().plotFile();
    if (file == nullptr || file->fileName.empty()) return text.c_str();
    const auto drawing = std::make_unique<PictureRun>();
    ResponseData& data = drawing->run.asRead;
    try {
        if (file->fileTyped) {
            loadResponseData(data, file->fileName);
        } else if (!readPlotData(*drawing, NamedDataFile{file->fileName, -1}).empty()) {
            return text.c_str();
        }
    } catch (const FatalError&) {
        return text.c_str();
    } catch (const RunEnded&) {
        return text.c_str();
    }
    text = figuresText(shownFileName(ShownFile{file->fileName.c_str(), file->fileTyped, 0, 1}),
                       computeFigures(data, storedPoints(data)));
    return text.c_str();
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

}  // extern "C"

int main() {
    WebDisplay& display = pageDisplay();
    for (;;) {
        try {
            runPlotterOverFiles(display, std::vector<NamedDataFile>{});
        } catch (const RunEnded&) {
        }
    }
}
