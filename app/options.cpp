#include "app/options.h"

#include <string_view>

namespace bodeplot {

const char* const usageText =
    "usage: bodeplot [--display=auto|terminal|headless]\n"
    "       bodeplot --display=headless --keys=KEYS [--screenshot=FILE.png] [--text-dump=FILE.txt]\n"
    "\n"
    "Shows a frequency response from a data file as a Bode plot; the program\n"
    "asks for the file's name. Press q or Q to leave the plot.\n"
    "\n"
    "  --display=auto      the default: the terminal\n"
    "  --display=terminal  the 80 x 25 screen in this terminal\n"
    "  --display=headless  no screen; keys come from --keys, as if typed ahead,\n"
    "                      and the run ends when they are used up\n"
    "  --keys=KEYS         escapes: \\r Enter, \\e Esc, \\b Backspace, \\t Tab, \\\\ backslash,\n"
    "                      \\xHH character HH, \\{NAME} for Left Right Up Down Home End\n"
    "                      Ins Del PgUp PgDn CtrlLeft CtrlRight CtrlEnd F1..F10 Break\n"
    "  --screenshot=FILE   headless: the last screen as a 640 x 200 PNG\n"
    "  --text-dump=FILE    headless: the text screen as 25 lines and its cursor\n"
    "  --help              this text\n";

namespace {

bool takeValue(std::string_view argument, std::string_view name, std::string& value) {
    if (argument.substr(0, name.size()) != name) return false;
    value = argument.substr(name.size());
    return true;
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (const std::string& argument : arguments) {
        std::string value;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (takeValue(argument, "--display=", value)) {
            if (value == "auto") options.display = DisplayChoice::automatic;
            else if (value == "headless") options.display = DisplayChoice::headless;
            else if (value == "terminal") options.display = DisplayChoice::terminal;
            else {
                error = "unknown display '" + value + "'";
                return std::nullopt;
            }
        } else if (takeValue(argument, "--keys=", options.keys)) {
            options.keysGiven = true;
        } else if (takeValue(argument, "--screenshot=", options.screenshotPath) ||
                   takeValue(argument, "--text-dump=", options.textDumpPath)) {
        } else {
            error = "unknown option '" + argument + "'";
            return std::nullopt;
        }
    }
    const bool headlessOnly = options.keysGiven || !options.screenshotPath.empty() || !options.textDumpPath.empty();
    if (headlessOnly && options.display != DisplayChoice::headless) {
        error = "--keys, --screenshot and --text-dump go with --display=headless";
        return std::nullopt;
    }
    return options;
}

}  // namespace bodeplot
