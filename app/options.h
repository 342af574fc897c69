#pragma once
// The command line of bodeplot, and the choice of display.
#include <optional>
#include <string>
#include <vector>

namespace bodeplot {

enum class DisplayChoice { automatic, window, terminal, headless };

struct Options {
    DisplayChoice display = DisplayChoice::automatic;
    bool help = false;
    bool version = false;
    bool keysGiven = false;
    std::string keys;
    std::string screenshotPath;
    std::string textDumpPath;
    // The data files named on the command line: at most one for a display,
    // any number with an output. "-" is standard input.
    std::vector<std::string> files;
    bool outputGiven = false;  // -o PATH or --output=PATH: export pictures
    std::string outputPath;
    int scale = 1;  // --scale=N with an output, 1 to 8
};

// The largest --scale.
constexpr int maxPictureScale = 8;

// The options, or nothing with `error` saying what is wrong. The display
// named by `--display=` wins; without it, `displayFromEnvironment` (the value
// of BODEPLOT_DISPLAY, null or empty when unset) names it, else automatic.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error);

// The usage lines, then (for --help) the rest of the help.
extern const char* const usageLines;
extern const char* const helpText;

}  // namespace bodeplot
