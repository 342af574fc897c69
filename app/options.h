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
};

// The options, or nothing with `error` saying what is wrong. The display
// named by `--display=` wins; without it, `displayFromEnvironment` (the value
// of BODEPLOT_DISPLAY, null or empty when unset) names it, else automatic.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error);

// The automatic choice tries a window first when a desktop is there: DISPLAY
// (X11) or WAYLAND_DISPLAY set to something (either may be null).
bool desktopPresent(const char* x11Display, const char* waylandDisplay);

extern const char* const usageText;

}  // namespace bodeplot
