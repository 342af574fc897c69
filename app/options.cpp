#include "app/options.h"

#include <getopt.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/desktop.h"

namespace bodeplot {

const char* const usageLines =
    "usage: bodeplot [--display=auto|window|terminal|headless] [FILE|DIR]...\n"
    "       bodeplot -o PATH [--scale=N] FILE|DIR...\n"
    "       bodeplot --info[=json] FILE|DIR...\n"
    "       bodeplot --csv [-o PATH] FILE|DIR...\n"
    "       bodeplot --display=headless [--keys=KEYS] [--screenshot=FILE.png] [--text-dump=FILE.txt] [FILE|DIR]...\n";

const char* const helpText =
    "\n"
    "Shows a frequency response from a data file as a Bode plot. Without FILE the\n"
    "program asks for the file's name; FILE names it on the command line instead,\n"
    "as a path of this system, and - is standard input. Press q or Q to leave the\n"
    "plot.\n"
    "\n"
    "With several FILEs, or a DIR (the files directly in it, in name order), the\n"
    "plot of the first shows; n, Space or PgDn show the next file's plot, p,\n"
    "Backspace or PgUp the previous one. A file that cannot be shown tells why,\n"
    "and its key moves on to the next. A file (or DIR) dropped on the window\n"
    "answers the prompt, or in the plot joins the files after the one shown.\n"
    "\n"
    "  -o PATH, -oPATH, --output=PATH, --output PATH\n"
    "                      export: write the plot of each FILE as a PNG, 640 x 400,\n"
    "                      and show nothing. PATH is a directory (each picture is\n"
    "                      PATH/NAME.png, NAME the file's name without its last\n"
    "                      extension), or the picture's own file (one FILE), or -\n"
    "                      for standard output. Files are exported in parallel\n"
    "  --scale=N           with -o: each screen pixel N wide and 2N high, 1 to 8\n"
    "  --info, --info=text\n"
    "                      print the figures of each FILE and show nothing: the\n"
    "                      points, the ranges, the peak and its -3 dB points, the\n"
    "                      gain and phase crossovers with their margins, and the\n"
    "                      smallest margins\n"
    "  --info=json         the same as one JSON object a line, every number in full\n"
    "  --csv               write the points of FILE as CSV (frequency,amplitude_db,\n"
    "                      phase_deg) to standard output, or to -o PATH: a file, or\n"
    "                      a directory (PATH/NAME.csv); -o FILE.csv chooses CSV too\n"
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
    "                      Ins Del PgUp PgDn CtrlLeft CtrlRight CtrlEnd F1..F10\n"
    "                      Break; \\{Wait}: the keys after it are typed once the\n"
    "                      program next drops the keys typed ahead, as a report\n"
    "                      does before \"Hit any key to return to system\"\n"
    "  --screenshot=FILE   headless: the last screen as a 640 x 200 PNG\n"
    "  --text-dump=FILE    headless: the text screen as 25 lines and its cursor\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "  --                  what follows is FILE, even when it starts with -\n"
    "\n"
    "A long option's value may also follow as the next argument (--scale 2), and a\n"
    "long option may be shortened to any beginning of its name that no other\n"
    "option shares (--out=x.png, --sca=2). --info takes its value only after \"=\".\n"
    "\n"
    "The environment variable BODEPLOT_DISPLAY may name the display as well\n"
    "(auto, window, terminal or headless); --display wins over it.\n"
    "\n"
    "Exit status: 0 when every picture, figure or CSV file was written, 1 when a\n"
    "file or an output failed (each told on standard error as \"bodeplot: NAME:\n"
    "MESSAGE\"), 2 for a usage error. A run on a display ends with 0 however the\n"
    "run ends.\n"
    "\n"
    "Examples:\n"
    "  bodeplot ~/measurements/lowpass.dat     show the plot of one file\n"
    "  bodeplot ~/measurements/                page through every file in it\n"
    "  bodeplot -o plots/ *.dat                a picture of each file in plots/\n"
    "  bodeplot -o plots/ measurements/        the same for every file in a folder\n"
    "  bodeplot -o lowpass.png --scale 2 lowpass.dat\n"
    "  bodeplot -o plots/ *.dat || echo \"some files failed\"\n"
    "  generate | bodeplot -o - - > plot.png   standard input to standard output\n"
    "  bodeplot --info loop.dat                the margins of a loop, and more\n"
    "  bodeplot --info=json *.dat > all.jsonl  the same for scripts\n"
    "  bodeplot --csv old.dat > new.csv        the points for a spreadsheet\n"
    "  bodeplot -o tables/ --csv *.dat         a CSV file of each file in tables/\n";

namespace {

// The value of each option that takes one is named in its messages.
enum : int { scaleCode = 256, displayCode, keysCode, screenshotCode, textDumpCode, versionCode, infoCode, csvCode };

struct LongOption {
    option entry;
    const char* value;  // what the option takes, for its messages; nullptr: nothing
};

constexpr LongOption longOptions[] = {
    {{"output", required_argument, nullptr, 'o'}, "a PATH"},
    {{"scale", required_argument, nullptr, scaleCode}, "a number N"},
    {{"display", required_argument, nullptr, displayCode}, "a display's name"},
    {{"keys", required_argument, nullptr, keysCode}, "the KEYS"},
    {{"screenshot", required_argument, nullptr, screenshotCode}, "a FILE"},
    {{"text-dump", required_argument, nullptr, textDumpCode}, "a FILE"},
    {{"info", optional_argument, nullptr, infoCode}, "text or json"},
    {{"csv", no_argument, nullptr, csvCode}, nullptr},
    {{"help", no_argument, nullptr, 'h'}, nullptr},
    {{"version", no_argument, nullptr, versionCode}, nullptr},
};

// "-" first: every FILE comes back in its place among the options, as code 1,
// whatever POSIXLY_CORRECT says; ":" next: a missing value comes back as ':'.
constexpr const char* shortOptions = "-:ho:";

const LongOption* optionWithCode(int code) {
    for (const LongOption& o : longOptions) {
        if (o.entry.val == code) return &o;
    }
    return nullptr;
}

// The message for a long option getopt_long did not take: one it does not
// know, a beginning of more than one name, or one given a value it takes
// none of (the one way a known name fails here).
std::string longOptionError(std::string_view argument) {
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    std::vector<std::string_view> matches;
    for (const LongOption& o : longOptions) {
        const std::string_view full = o.entry.name;
        if (full == name) return "option '--" + std::string(full) + "' takes no value";
        if (!name.empty() && full.substr(0, name.size()) == name) matches.push_back(full);
    }
    if (matches.size() == 1) return "option '--" + std::string(matches.front()) + "' takes no value";
    if (matches.empty()) return "unknown option '" + std::string(argument) + "'";
    std::string message = "option '--" + std::string(name) + "' is ambiguous:";
    for (const std::string_view match : matches) message += " --" + std::string(match);
    return message;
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

// Takes one option and its value into `given`; false, with `error` set,
// for a value the option does not take.
bool takeOption(int code, const char* value, GivenOptions& given, std::string& error) {
    Options& options = given.options;
    switch (code) {
        case 1: options.files.emplace_back(value); return true;
        case 'o':
            options.outputGiven = true;
            options.outputPath = value;
            return true;
        case 'h': options.help = true; return true;
        case versionCode: options.version = true; return true;
        case scaleCode:
            if (const std::optional<int> scale = scaleNamed(value)) {
                options.scale = *scale;
                given.scaleGiven = true;
                return true;
            }
            error = "--scale takes a whole number from 1 to " + std::to_string(maxPictureScale) + ", not '" + value + "'";
            return false;
        case displayCode:
            if (const std::optional<DisplayChoice> choice = displayNamed(value)) {
                options.display = *choice;
                given.displayGiven = true;
                return true;
            }
            error = "unknown display '" + std::string(value) + "'";
            return false;
        case keysCode:
            options.keys = value;
            options.keysGiven = true;
            return true;
        case infoCode:
            if (value == nullptr || std::string_view(value) == "text") {
                options.info = InfoChoice::text;
            } else if (std::string_view(value) == "json") {
                options.info = InfoChoice::json;
            } else {
                error = "--info takes text or json, not '" + std::string(value) + "'";
                return false;
            }
            return true;
        case csvCode: options.csv = true; return true;
        case screenshotCode: options.screenshotPath = value; return true;
        case textDumpCode: options.textDumpPath = value; return true;
        default: error = "unknown option"; return false;
    }
}

}  // namespace

std::optional<GivenOptions> readOptions(const std::vector<std::string>& arguments, std::string& error) {
    // getopt_long wants a C argument vector, with the program's name first.
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.emplace_back("bodeplot");
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    option table[std::size(longOptions) + 1] = {};
    for (std::size_t i = 0; i < std::size(longOptions); ++i) table[i] = longOptions[i].entry;
    const int argc = static_cast<int>(texts.size());

    GivenOptions given;
    opterr = 0;  // the messages are the program's own
    optind = 0;  // reads from the start, whatever was read before
    for (;;) {
        const int code = getopt_long(argc, argv.data(), shortOptions, table, nullptr);
        if (code == -1) break;
        // A long option is a whole argument, and the one just read.
        const std::string_view last = argv[static_cast<std::size_t>(optind - 1)];
        if (code == ':') {
            const LongOption* o = optionWithCode(optopt);
            const std::string name = last.substr(0, 2) == "--" ? "--" + std::string(o->entry.name) : "-o";
            error = "option '" + name + "' needs " + o->value;
            return std::nullopt;
        }
        if (code == '?') {
            // A short option that fails is one unknown (-h never fails), and
            // optopt is its letter; a long one leaves 0 or its code there.
            const bool shortOption = optopt > 0 && optopt < scaleCode && optopt != 'h';
            error = shortOption ? "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'"
                                : longOptionError(last);
            return std::nullopt;
        }
        if (!takeOption(code, optarg, given, error)) return std::nullopt;
    }
    // What follows "--".
    for (int i = optind; i < argc; ++i) given.options.files.emplace_back(argv[static_cast<std::size_t>(i)]);
    return given;
}

std::optional<Options> checkOptions(const GivenOptions& given, const char* displayFromEnvironment, std::string& error) {
    Options options = given.options;
    if (options.help || options.version) return options;
    if (std::count(options.files.begin(), options.files.end(), "-") > 1) {
        error = "standard input (-) can be read only once";
        return std::nullopt;
    }
    const bool displayOptions = given.displayGiven || options.keysGiven || !options.screenshotPath.empty() ||
                                !options.textDumpPath.empty();
    if (options.info != InfoChoice::none || options.csv) {
        const char* const name = options.csv ? "--csv" : "--info";
        if (options.info != InfoChoice::none && options.csv) {
            error = "--info and --csv do not go together";
        } else if (options.files.empty()) {
            error = std::string(name) + " needs at least one FILE";
        } else if (options.info != InfoChoice::none && options.outputGiven) {
            error = "--info writes to standard output: -o does not go with it";
        } else if (given.scaleGiven) {
            error = std::string("--scale goes with pictures, not with ") + name;
        } else if (displayOptions) {
            error = std::string(name) + " shows no display: --display, --keys, --screenshot and --text-dump do not go with it";
        } else if (options.outputGiven && options.outputPath.empty()) {
            error = "-o needs a PATH";
        } else {
            return options;
        }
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
        if (displayOptions) {
            error = "-o shows no display: --display, --keys, --screenshot and --text-dump do not go with it";
            return std::nullopt;
        }
        return options;
    }
    if (given.scaleGiven) {
        error = "--scale goes with -o";
        return std::nullopt;
    }
    if (!given.displayGiven && isSet(displayFromEnvironment)) {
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

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error) {
    const std::optional<GivenOptions> given = readOptions(arguments, error);
    if (!given) return std::nullopt;
    return checkOptions(*given, displayFromEnvironment, error);
}

}  // namespace bodeplot
