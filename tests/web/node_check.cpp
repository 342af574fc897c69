// The engine in WebAssembly with no page, for comparing it with the native
// program in Node: a plot drawn as `-o` draws it, and a whole run on a key
// script as the headless display runs it, each leaving its screen behind.
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/readout_table.h"
#include "core/run_end.h"
#include "platform/kit/key_script.h"
#include "platform/kit/script_display.h"
#include "platform/kit/title_readout.h"
#include "plotter/picture_run.h"
#include "plotter/run.h"
#include "screen/graphics_screen.h"
#include "screen/text_render.h"

using namespace bodeplot;

namespace {

// Keys from a script, typed ahead, as the headless display takes them; the
// screens as they last stood.
class CheckDisplay final : public ScriptDisplay {
public:
    explicit CheckDisplay(KeyScript script) : ScriptDisplay(std::move(script)) {}
    // The readout at the probed pixels, read while the table lasts.
    void showReadout(const ReadoutTable& table) override {
        for (const ScreenPixel& pixel : probes) readouts += readoutTitle(readoutAt(table, pixel.x, pixel.y)) + "\n";
    }
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override {
        graphicsShown = graphics != nullptr;
        if (graphics != nullptr) {
            bits = graphics->bits;
        } else {
            renderTextScreen(text, bits.data());
        }
        dump = textDump(text);
    }

    bool graphicsShown = false;
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> bits{};
    std::string dump;
    std::vector<ScreenPixel> probes;
    std::string readouts;
};

// What the last call left: the message (export) or text dump (run), and
// the screen's bits.
struct Result {
    std::vector<ScreenPixel> probes;  // for the next run
    std::string readouts;
    std::string text;
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> bits{};
    int graphics = 0;
};

Result& result() {
    static Result last;
    return last;
}

}  // namespace

extern "C" {

// The plot of a file as `-o` draws it: 1 when drawn, 0 with the message.
EMSCRIPTEN_KEEPALIVE int checkExport(const char* path) {
    PictureRun drawing;
    Result& last = result();
    last.text = drawPlotPicture(drawing, NamedDataFile{path, -1});
    const PlotPicture picture = finishedPicture(drawing);
    if (picture.bits != nullptr) std::copy(picture.bits, picture.bits + last.bits.size(), last.bits.begin());
    last.graphics = 1;
    return last.text.empty() ? 1 : 0;
}

// A whole run on the keys of a script, as `--display=headless --keys=...`
// runs it: 1 when run, 0 for a malformed script (the text says why).
EMSCRIPTEN_KEEPALIVE int checkRun(const char* keys) {
    Result& last = result();
    std::string error;
    std::optional<KeyScript> parsed = parseKeyScript(keys, error);
    if (!parsed) {
        last.text = error;
        return 0;
    }
    CheckDisplay display(std::move(*parsed));
    display.probes = std::move(last.probes);
    last.probes.clear();
    try {
        runPlotter(display);
    } catch (const RunEnded&) {}
    last.text = display.dump;
    last.readouts = display.readouts;
    last.bits = display.bits;
    last.graphics = display.graphicsShown ? 1 : 0;
    return 1;
}

// A pixel whose readout the next run's plot reads: its title, one a line,
// in checkReadouts.
EMSCRIPTEN_KEEPALIVE void checkProbe(int x, int y) { result().probes.push_back(ScreenPixel{x, y}); }
EMSCRIPTEN_KEEPALIVE const char* checkReadouts() { return result().readouts.c_str(); }

EMSCRIPTEN_KEEPALIVE const char* checkText() { return result().text.c_str(); }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* checkBits() { return result().bits.data(); }
EMSCRIPTEN_KEEPALIVE int checkGraphics() { return result().graphics; }

}  // extern "C"
