// The page's program: runs the plotter on the page's display, one run after
// another, for as long as the page is open. A run on a picked file answers
// the prompt with the file's name, as a file named on the command line
// does. The page calls in through the functions below while the run waits.
#include <emscripten.h>

#include <optional>
#include <string>

#include "core/run_end.h"
#include "plotter/run.h"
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

// A key pressed: 1 when it is one of the run's keys (and goes to it), 2 for
// the full screen key, 0 for one the page leaves to the browser.
// `modifiers`: 1 Ctrl, 2 Shift, 4 Alt.
EMSCRIPTEN_KEEPALIVE int pageKeyDown(const char* key, const char* code, int modifiers) {
    const BrowserKey event{key, code, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0};
    if (isFullScreenKey(event)) return 2;
    const std::optional<Key> typed = keyOfBrowserKey(event);
    if (!typed) return 0;
    pageDisplay().type(*typed);
    return 1;
}

// A file now on the drive, under the root, to plot next.
EMSCRIPTEN_KEEPALIVE void pagePick(const char* name) {
    std::string path = name;
    // "-" alone would stand for standard input.
    if (path == "-") path = "./-";
    pageDisplay().pick(std::move(path));
}

EMSCRIPTEN_KEEPALIVE void pagePoint(int x, int y, int onScreen) { pageDisplay().pointAt(x, y, onScreen != 0); }

// The bits of the plot that shows (640 x 200, 80 bytes a row), or null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* pagePlotBits() {
    const GraphicsScreen* plot = pageDisplay().shownPlot();
    return plot != nullptr ? plot->bits.data() : nullptr;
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
            std::optional<NamedDataFile> file;
            if (std::optional<std::string> picked = display.takePick()) file = NamedDataFile{*picked, -1};
            runPlotter(display, file);
        } catch (const RunEnded&) {
        }
    }
}
