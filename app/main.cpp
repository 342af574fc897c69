// The entry point: picks the display, runs the plotter once, and restores
// the display on the way out. Every ending of a run exits with status 0,
// unless the display failed under it (status 1).
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/headless_display.h"
#include "platform/key_script.h"
#include "platform/display_module.h"
#include "plotter/run.h"
#include "screen/run_end.h"

using namespace bodeplot;

namespace {

int usageError(const std::string& message) {
    std::fprintf(stderr, "bodeplot: %s\n%s", message.c_str(), usageText);
    return 2;
}

int runHeadless(const Options& options) {
    std::string error;
    std::optional<std::vector<Key>> keys = parseKeyScript(options.keys, error);
    if (!keys) return usageError("--keys: " + error);
    HeadlessDisplay display(std::move(*keys), options.screenshotPath, options.textDumpPath);
    try {
        runPlotter(display);
    } catch (const RunEnded&) {
    }
    if (!display.outputError().empty()) {
        std::fprintf(stderr, "bodeplot: %s", display.outputError().c_str());
        return 1;
    }
    return 0;
}

// The window where a desktop is there and the window opens, otherwise the
// terminal. A desktop whose window does not open says why, in one line,
// before the terminal takes over.
std::unique_ptr<Display> openAutomaticDisplay(std::string& whyNot) {
    std::string windowWhyNot;
    if (desktopPresent(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
        if (std::unique_ptr<Display> window = openDisplayModule("window", windowWhyNot)) return window;
        std::fprintf(stderr, "bodeplot: %s; using the terminal\n", windowWhyNot.c_str());
    }
    return openDisplayModule("terminal", whyNot);
}

std::unique_ptr<Display> openDisplay(DisplayChoice choice, std::string& whyNot) {
    switch (choice) {
        case DisplayChoice::window: return openDisplayModule("window", whyNot);
        case DisplayChoice::terminal: return openDisplayModule("terminal", whyNot);
        case DisplayChoice::automatic: return openAutomaticDisplay(whyNot);
        case DisplayChoice::headless: break;  // runs on a display of its own, see runHeadless
    }
    whyNot = "no display to open";
    return nullptr;
}

int runOn(Display& display) {
    try {
        runPlotter(display);
    } catch (const RunEnded&) {
    }
    if (const char* failure = display.failure()) {
        std::fprintf(stderr, "bodeplot: %s\n", failure);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("BODEPLOT_DISPLAY"), error);
    if (!options) return usageError(error);
    if (options->help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (options->version) {
        std::fputs("bodeplot " BODEPLOT_VERSION "\n", stdout);
        return 0;
    }
    if (options->display == DisplayChoice::headless) return runHeadless(*options);
    std::unique_ptr<Display> display = openDisplay(options->display, error);
    if (!display) {
        std::fprintf(stderr, "bodeplot: %s\n", error.c_str());
        return 1;
    }
    return runOn(*display);
}
