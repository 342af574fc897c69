#include "app/options.h"

#include <algorithm>
#include <string_view>

#include "platform/desktop.h"

namespace bodeplot {

const char* const usageLines =
    "usage: bodeplot [--display=auto|window|terminal|headless] [FILE]\n"
    "       bodeplot -o PATH [--scale=N] FILE...\n"
    "       bodeplot --display=headless [--keys=KEYS] [--screenshot=FILE.png] [--text-dump=FILE.txt] [FILE]\n";

const char* const helpText =
    "\n"
    "Shows a frequency response from a data file as a Bode plot. Without FILE the\n"
    "program asks for the file's name; FILE names it on the command line instead,\n"
    "as a path of this system, and - is standard input. Press q or Q to leave the\n"
    "plot.\n"
    "\n"
    "  -o PATH, --output=PATH\n"
    "                      export: write the plot of each FILE as a PNG, 640 x 400,\n"
    "                      and show nothing. PATH is a directory (each picture is\n"
    "                      PATH/NAME.png, NAME the file's name without its last\n"
    "                      extension), or the picture's own file (one FILE), or -\n"
    "                      for standard output. Files are exported in parallel\n"
    "  --scale=N           with -o: each screen pixel N wide and 2N high, 1 to 8\n"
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
    "  --                  what follows is FILE, even when it starts with -\n"
    "\n"
    "The environment variable BODEPLOT_DISPLAY may name the display as well\n"
    "(auto, window, terminal or headless); --display wins over it.\n"
    "\n"
    "Exit status: 0 when every picture was written, 1 when a file or an output\n"
    "failed (each told on standard error as \"bodeplot: NAME: MESSAGE\"), 2 for a\n"
    "usage error. A run on a display ends with 0 however the run ends.\n"
    "\n"
    "Examples:\n"
    "  bodeplot ~/measurements/lowpass.dat     show the plot of one file\n"
    "  bodeplot -o plots/ *.dat                a picture of each file in plots/\n"
    "  bodeplot -o lowpass.png --scale=2 lowpass.dat\n"
    "  bodeplot -o plots/ *.dat || echo \"some files failed\"\n"
    "  generate | bodeplot -o - - > plot.png   standard input to standard output\n";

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

std::optional<int> scaleNamed(std::string_view text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + maxPictureScale) return std::nullopt;
    return text[0] - '0';
}

}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error) {
    Options options;
    bool displayGiven = false;
    bool scaleGiven = false;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::string value;
        if (onlyFiles || argument == "-" || argument.empty() || argument[0] != '-') {
            options.files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "-o" || argument == "--output") {
            if (i + 1 == arguments.size()) {
                error = "option '" + argument + "' needs a PATH";
                return std::nullopt;
            }
            options.outputGiven = true;
            options.outputPath = arguments[++i];
        } else if (takeValue(argument, "--output=", options.outputPath) || takeValue(argument, "-o", options.outputPath)) {
            options.outputGiven = true;
        } else if (takeValue(argument, "--scale=", value)) {
            const std::optional<int> scale = scaleNamed(value);
            if (!scale) {
                error = "--scale takes a whole number from 1 to " + std::to_string(maxPictureScale) + ", not '" + value + "'";
                return std::nullopt;
            }
            options.scale = *scale;
            scaleGiven = true;
        } else if (argument == "--help" || argument == "-h") {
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
    if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
        error = "standard input (-) can be read only once";
        return std::nullopt;
    }
    if (options.outputGiven) {
        if (options.outputPath.empty()) {
            error = "-o needs a PATH";
            return std::nullopt;
        }
        if (options.files.empty()) {
            error = "-o needs at least one FILE to export";
            return std::nullopt;
        }
        if (displayGiven || options.keysGiven || !options.screenshotPath.empty() || !options.textDumpPath.empty()) {
            error = "-o shows no display: --display, --keys, --screenshot and --text-dump do not go with it";
            return std::nullopt;
        }
        return options;
    }
    if (scaleGiven) {
        error = "--scale goes with -o";
        return std::nullopt;
    }
    if (options.files.size() > 1) {
        error = "only one FILE can be shown; -o PATH exports several";
        return std::nullopt;
    }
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

}  // namespace bodeplot
