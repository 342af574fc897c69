// The entry point: picks the display, runs the plotter once, and restores
// the display on the way out. Every ending of a run exits with status 0.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/headless_display.h"
#include "platform/key_script.h"
#include "platform/terminal_display.h"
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

int runOn(Display& display) {
    try {
        runPlotter(display);
    } catch (const RunEnded&) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options = parseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return usageError(error);
    if (options->help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    if (options->display == DisplayChoice::headless) return runHeadless(*options);
    std::unique_ptr<Display> display = openTerminalDisplay(error);
    if (!display) {
        std::fprintf(stderr, "bodeplot: %s\n", error.c_str());
        return 1;
    }
    return runOn(*display);
}
