#include "app/options.h"

#include <string_view>

namespace bodeplot {

const char* const usageText =
    "usage: bodeplot [--display=auto|window|terminal|headless]\n"
    "       bodeplot --display=headless --keys=KEYS [--screenshot=FILE.png] [--text-dump=FILE.txt]\n"
    "\n"
    "Shows a frequency response from a data file as a Bode plot; the program\n"
    "asks for the file's name. Press q or Q to leave the plot.\n"
    "\n"
    "  --display=auto      the default: a window when there is a desktop (DISPLAY or\n"
    "                      WAYLAND_DISPLAY set and the window opens), otherwise the\n"
    "                      terminal\n"
    "  --display=window    a desktop window of its own; resize or maximise it for a\n"
    "                      bigger, still sharp picture; Alt+Enter or F11 switch it\n"
    "                      to full screen and back (the program never sees these\n"
    "                      two keys); closing it ends the program\n"
    "  --display=terminal  the 80 x 25 screen in this terminal\n"
    "  --display=headless  no screen; keys come from --keys, as if typed ahead,\n"
    "                      and the run ends when they are used up\n"
    "  --keys=KEYS         escapes: \\r Enter, \\e Esc, \\b Backspace, \\t Tab, \\\\ backslash,\n"
    "                      \\xHH character HH, \\{NAME} for Left Right Up Down Home End\n"
    "                      Ins Del PgUp PgDn CtrlLeft CtrlRight CtrlEnd F1..F10 Break\n"
    "  --screenshot=FILE   headless: the last screen as a 640 x 200 PNG\n"
    "  --text-dump=FILE    headless: the text screen as 25 lines and its cursor\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "\n"
    "The environment variable BODEPLOT_DISPLAY may name the display as well\n"
    "(auto, window, terminal or headless); --display wins over it.\n";

namespace {

bool takeValue(std::string_view argument, std::string_view name, std::string& value) {
    if (argument.substr(0, name.size()) != name) return false;
    value = argument.substr(name.size());
    return true;
}

std::optional<DisplayChoice> displayNamed(std::string_view name) {
    if (name == "auto") return DisplayChoice::automatic;
    if (name == "window") return DisplayChoice::window;
    if (name == "terminal") return DisplayChoice::terminal;
    if (name == "headless") return DisplayChoice::headless;
    return std::nullopt;
}

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error) {
    Options options;
    bool displayGiven = false;
    for (const std::string& argument : arguments) {
        std::string value;
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (takeValue(argument, "--display=", value)) {
            const std::optional<DisplayChoice> choice = displayNamed(value);
            if (!choice) {
                error = "unknown display '" + value + "'";
                return std::nullopt;
            }
            options.display = *choice;
            displayGiven = true;
        } else if (takeValue(argument, "--keys=", options.keys)) {
            options.keysGiven = true;
        } else if (takeValue(argument, "--screenshot=", options.screenshotPath) ||
                   takeValue(argument, "--text-dump=", options.textDumpPath)) {
        } else {
            error = "unknown option '" + argument + "'";
            return std::nullopt;
        }
    }
    if (options.help || options.version) return options;
    if (!displayGiven && isSet(displayFromEnvironment)) {
        const std::optional<DisplayChoice> choice = displayNamed(displayFromEnvironment);
        if (!choice) {
            error = "BODEPLOT_DISPLAY names an unknown display '" + std::string(displayFromEnvironment) + "'";
            return std::nullopt;
        }
        options.display = *choice;
    }
    const bool headlessOnly = options.keysGiven || !options.screenshotPath.empty() || !options.textDumpPath.empty();
    if (headlessOnly && options.display != DisplayChoice::headless) {
        error = "--keys, --screenshot and --text-dump go with --display=headless";
        return std::nullopt;
    }
    return options;
}

bool desktopPresent(const char* x11Display, const char* waylandDisplay) {
    return isSet(x11Display) || isSet(waylandDisplay);
}

}  // namespace bodeplot
