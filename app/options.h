#pragma once
// The command line of bodeplot.
#include <optional>
#include <string>
#include <vector>

namespace bodeplot {

enum class DisplayChoice { automatic, headless, terminal };

struct Options {
    DisplayChoice display = DisplayChoice::automatic;
    bool help = false;
    bool keysGiven = false;
    std::string keys;
    std::string screenshotPath;
    std::string textDumpPath;
};

// The options, or nothing with `error` saying what is wrong.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error);

extern const char* const usageText;

}  // namespace bodeplot
