/*
 * Turns command-line arguments into settled options in two passes. The first rewrites abbreviated
 * long names, runs getopt_long over a private copy of the arguments and checks each value on its
 * own while storing it. The second judges how the stored options combine and picks the display.
 * The flags that say an option was given travel between the passes, because a default value cannot
 * tell them apart. A failure in either pass writes one message to `error` and returns nothing. One
 * table of long names feeds getopt_long, the abbreviation rewriting and the messages, so these
 * agree on the names.
 */
#include "app/options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "app/export_targets.h"
#include "platform/desktop.h"
#include "platform/kit/screen_fit.h"

namespace bodeplot {

namespace {

// The value of each option that takes one is named in its messages.
enum : int {
    // Codes start above every char value, so they cannot be mistaken for 'o', 'h', ':', '?' or the
    // 1 that marks a FILE. readOptions also uses scaleCode as the limit below which optopt is a
    // letter, so this one must stay the smallest.
    scaleCode = 256,
    displayCode,
    keysCode,
    screenshotCode,
    textDumpCode,
    versionCode,
    infoCode,
    csvCode,
    bandCode,
    svgCode,
    pdfCode,
    compareCode,
    minusCode,
    formatCode,
    axisCode,
    traceCode,
    dashesCode
};

// One row describes a long option both for getopt_long and for the program's messages. A row that
// requires a value must also have the text in `value`, because the messages append it without a
// null test.
struct LongOption {
    // The flag pointer in each row is null, which makes getopt_long return `val` as the code
    // instead of storing it somewhere.
    option entry;
    const char* value;  // what the option takes, for its messages; nullptr: nothing
    // Came after the others: a beginning that named another option before
    // it came still names that one (--t is --text-dump, not --trace).
    bool late = false;
};

// The order of rows is the order in which an ambiguous beginning lists its candidates. There is no
// closing row here: readOptions adds the zeroed one that getopt_long needs.
constexpr LongOption longOptions[] = {
    {{"output", required_argument, nullptr, 'o'}, "a PATH"},
    {{"scale", required_argument, nullptr, scaleCode}, "a number N"},
    {{"display", required_argument, nullptr, displayCode}, "a display's name"},
    {{"keys", required_argument, nullptr, keysCode}, "the KEYS"},
    {{"screenshot", required_argument, nullptr, screenshotCode}, "a FILE"},
    {{"text-dump", required_argument, nullptr, textDumpCode}, "a FILE"},
    {{"info", optional_argument, nullptr, infoCode}, "text or json"},
    {{"csv", no_argument, nullptr, csvCode}, nullptr},
    {{"band", required_argument, nullptr, bandCode}, "F1:F2"},
    {{"svg", no_argument, nullptr, svgCode}, nullptr},
    {{"pdf", no_argument, nullptr, pdfCode}, nullptr},
    {{"compare", required_argument, nullptr, compareCode}, "a REF file", true},
    {{"minus", required_argument, nullptr, minusCode}, "a REF file", true},
    {{"format", required_argument, nullptr, formatCode}, "auto, legacy, touchstone, spice or csv", true},
    {{"axis", required_argument, nullptr, axisCode}, "log or linear", true},
    {{"trace", required_argument, nullptr, traceCode}, "a trace's NAME", true},
    {{"dashes", required_argument, nullptr, dashesCode}, "continuous or segments", true},
    {{"help", no_argument, nullptr, 'h'}, nullptr},
    {{"version", no_argument, nullptr, versionCode}, nullptr},
};

// "-" first: every FILE comes back in its place among the options, as code 1,
// whatever POSIXLY_CORRECT says; ":" next: a missing value comes back as ':'.
constexpr const char* shortOptions = "-:ho:";

// Callers use the result without a null test, so they pass codes that came from the table. The
// FILE code 1, for one, has no row and would give nullptr.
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
    // Without '=', find gives npos, and npos - 2 is still a huge count that substr cuts to the end
    // of the text. With "--csv=1" the '=' is at 5, so three characters are kept: "csv".
    const std::string_view name = argument.substr(2, argument.find('=') - 2);
    std::vector<std::string_view> matches;
    for (const LongOption& o : longOptions) {
        const std::string_view full = o.entry.name;
        // A full name ends the search at once, since getopt_long would have taken it but for the
        // value attached to it.
        if (full == name) return "option '--" + std::string(full) + "' takes no value";
        // An empty name, as in "--=x", would be a beginning of every option; the test leaves it
        // without matches, so it is reported as unknown.
        if (!name.empty() && full.substr(0, name.size()) == name) matches.push_back(full);
    }
    // A single match means the beginning was clear and the value was the trouble: "--vers=1" is
    // reported as "--version" taking no value.
    if (matches.size() == 1) return "option '--" + std::string(matches.front()) + "' takes no value";
    if (matches.empty()) return "unknown option '" + std::string(argument) + "'";
    // For "--s" the message ends in "--scale --screenshot --svg".
    std::string message = "option '--" + std::string(name) + "' is ambiguous:";
    for (const std::string_view match : matches) message += " --" + std::string(match);
    return message;
}

// Both --display and BODEPLOT_DISPLAY are read through this, so they accept the same words,
// compared exactly and with case.
std::optional<DisplayChoice> displayNamed(std::string_view name) {
    if (name == "auto") return DisplayChoice::automatic;
    if (name == "window") return DisplayChoice::window;
    if (name == "terminal") return DisplayChoice::terminal;
    if (name == "headless") return DisplayChoice::headless;
    return std::nullopt;
}

std::optional<int> scaleNamed(std::string_view text) {
    // Exactly one digit is accepted, so "0", "08", "+2" and "10" all fail. This works as long as
    // largestPictureScale is a single digit; a larger limit needs a real number parser.
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + largestPictureScale) return std::nullopt;
    return text[0] - '0';
}

// --format, --axis and --dashes, each one of a few words.
bool takeReadingOption(int code, std::string_view value, Options& options, std::string& error) {
    struct Word {
        int code;
        std::string_view word;
        int choice;
    };
    // Each choice is stored as an int so that three unrelated option types can share one table;
    // the code of the row decides which type it is cast back to.
    static constexpr Word words[] = {
        {formatCode, "auto", static_cast<int>(DataFormat::automatic)},
        {formatCode, "legacy", static_cast<int>(DataFormat::legacy)},
        {formatCode, "touchstone", static_cast<int>(DataFormat::touchstone)},
        {formatCode, "spice", static_cast<int>(DataFormat::spice)},
        {formatCode, "csv", static_cast<int>(DataFormat::delimited)},
        {axisCode, "log", static_cast<int>(AxisChoice::logarithmic)},
        {axisCode, "linear", static_cast<int>(AxisChoice::linear)},
        {dashesCode, "continuous", 1},
        {dashesCode, "segments", 0},
    };
    for (const Word& w : words) {
        // Code and word must both match: "--axis=csv" finds no row although "csv" is a word of
        // --format, and falls through to the error.
        if (w.code != code || w.word != value) continue;
        if (code == formatCode) options.reading.format = static_cast<DataFormat>(w.choice);
        if (code == axisCode) options.reading.axis = static_cast<AxisChoice>(w.choice);
        if (code == dashesCode) options.continuousDashes = w.choice == 1;
        return true;
    }
    // The codes sent here have rows in longOptions with a value text, so neither `o` nor
    // `o->value` is null.
    const LongOption* o = optionWithCode(code);
    error = "--" + std::string(o->entry.name) + " takes " + o->value + ", not '" + std::string(value) + "'";
    return false;
}

// Takes one option and its value into `given`; false, with `error` set,
// for a value the option does not take.
bool takeOption(int code, const char* value, GivenOptions& given, std::string& error) {
    // `value` is getopt_long's optarg, which is null for an option without a value and for a bare
    // --info. When an option with a value is repeated, the later value replaces the earlier one,
    // while FILEs add up.
    Options& options = given.options;
    switch (code) {
        case 1: options.files.emplace_back(value); return true;
        case 'o':
            // Kept apart from the path so that "--output=" with nothing after it still counts as
            // given, and checkOptions can complain of the empty PATH.
            options.outputGiven = true;
            options.outputPath = value;
            return true;
        case 'h': options.help = true; return true;
        case versionCode: options.version = true; return true;
        case scaleCode:
            if (const std::optional<int> scale = scaleNamed(value)) {
                options.scale = *scale;
                // The default scale is 1, so the number alone could not show whether --scale=1 was
                // typed.
                given.scaleGiven = true;
                return true;
            }
            error = "--scale takes a whole number from 1 to " + std::to_string(largestPictureScale) + ", not '" +
                    value + "'";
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
            // Only stored here; checkOptions parses the keys once it knows that the options go
            // together.
            options.keys = value;
            options.keysGiven = true;
            return true;
        case infoCode:
            // An optional value must be attached with "=". In "--info json" the value is null,
            // which means text, and "json" comes back as a FILE.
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
        case formatCode:
        case axisCode:
        case dashesCode: return takeReadingOption(code, value, options, error);
        case traceCode: options.reading.trace = value; return true;
        // bandNamed has already written `error` when it returns nothing, so the missing band is
        // the failure signal.
        case bandCode: options.band = bandNamed(value, error); return options.band.has_value();
        case svgCode: options.svg = true; return true;
        case pdfCode: options.pdf = true; return true;
        case compareCode:
        case minusCode:
            if (*value == '\0') {
                error = std::string(code == compareCode ? "--compare" : "--minus") + " needs a REF file";
                return false;
            }
            (code == compareCode ? given.compareGiven : given.minusGiven) = true;
            // `reference` holds one choice, the last one given. The two flags in `given` remember
            // both, which is how checkOptions notices --compare together with --minus.
            options.reference = code == compareCode ? ReferenceChoice::compare : ReferenceChoice::minus;
            options.referencePath = value;
            return true;
        case screenshotCode: options.screenshotPath = value; return true;
        case textDumpCode: options.textDumpPath = value; return true;
        // A row added to longOptions without a case in this switch ends here.
        default: error = "unknown option"; return false;
    }
}

// The beginnings of long options among `texts` that named one of the
// options before the late ones came, written out in full, so that they
// go on naming it. Values and what follows "--" are left as they are.
void keepEarlierBeginnings(std::vector<std::string>& texts) {
    // Starts at 1 to pass over the program's name. The walk has to step over values just as
    // getopt_long will, or a value that looks like an option would be rewritten.
    for (std::size_t i = 1; i < texts.size(); ++i) {
        std::string& text = texts[i];
        if (text == "--") return;
        if (text == "-o") {
            ++i;  // its value
            continue;
        }
        // Passes over FILEs, a lone "-" and short options, including -oPATH, whose value is in the
        // same argument.
        if (text.size() < 3 || text.compare(0, 2, "--") != 0) continue;
        const std::size_t equals = text.find('=');
        std::string name = text.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const LongOption* earlier = nullptr;
        int earlierMatches = 0;
        bool exact = false, lateMatch = false;
        // Counts the matches among the earlier options and notes whether a late one matches too,
        // since only that mixture needs rewriting.
        for (const LongOption& o : longOptions) {
            const std::string_view full = o.entry.name;
            if (full.substr(0, name.size()) != name) continue;
            exact = exact || full == name;
            lateMatch = lateMatch || o.late;
            if (!o.late) {
                earlier = &o;
                ++earlierMatches;
            }
        }
        // "--t" matches text-dump and the late trace, so it becomes "--text-dump". "--s" has no
        // late match and stays ambiguous, "--m" has no earlier match and is left to mean --minus,
        // and a full name is never changed.
        if (!exact && lateMatch && earlierMatches == 1) {
            name = earlier->entry.name;
            // The "=value" part is carried over: "--t=x" becomes "--text-dump=x".
            text = "--" + name + (equals == std::string::npos ? "" : text.substr(equals));
        }
        // The option the argument names now, if one.
        const LongOption* named = nullptr;
        // Resolves the possibly rewritten name against the whole table by getopt_long's own rule:
        // a full name wins, otherwise a beginning must fit one option alone.
        int matches = 0;
        for (const LongOption& o : longOptions) {
            const std::string_view full = o.entry.name;
            if (full == name) {
                named = &o;
                matches = 1;
                break;
            }
            if (full.substr(0, name.size()) == name) {
                named = &o;
                ++matches;
            }
        }
        // With several matches `named` points at the last of them, which means nothing.
        // getopt_long will reject such an argument, so no value is skipped for it.
        if (matches != 1) named = nullptr;
        // A value given as the next argument is no option.
        if (named != nullptr && named->entry.has_arg == required_argument && equals == std::string::npos) ++i;
    }
}

// A band's end: a decimal number rounded to the nearest float, with an
// optional sign.
std::optional<float> bandEnd(std::string_view text) {
    // from_chars accepts a leading '-' but no '+', so the plus is removed first. "+-5" keeps its
    // plus and is therefore refused, where removing it would let it pass as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
    float value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "10k" fails while "1e3" passes. from_chars also reads
    // "inf" and "nan", which the last test turns away.
    if (problem != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<FrequencyBand> bandNamed(std::string_view text, std::string& error) {
    const std::size_t colon = text.find(':');
    // Splits at the first colon, so in "1:2:3" the upper end is "2:3", which bandEnd refuses.
    // Without a colon `low` is the whole text, and the check below rejects it.
    const std::string_view low = text.substr(0, colon),
                           high = colon == std::string_view::npos ? "" : text.substr(colon + 1);
    FrequencyBand band;
    // An end left out keeps the default that FrequencyBand gives it: "100:" sets the lower end to
    // 100 and leaves the upper one alone.
    const std::optional<float> from = low.empty() ? std::optional<float>(band.low) : bandEnd(low);
    const std::optional<float> to = high.empty() ? std::optional<float>(band.high) : bandEnd(high);
    if (colon == std::string_view::npos || (low.empty() && high.empty()) || !from || !to) {
        error = "--band takes F1:F2, F1: or :F2, each a number, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    // Compared after rounding to float. Equal ends pass, so "5:5" is a band of one frequency.
    if (*from > *to) {
        error = "--band: F1 (" + std::string(low) + ") is above F2 (" + std::string(high) + ")";
        return std::nullopt;
    }
    band.low = *from;
    band.high = *to;
    return band;
}

// getopt_long keeps its position and results in global variables (optind, optarg, optopt), so two
// calls of this must not overlap.
std::optional<GivenOptions> readOptions(const std::vector<std::string>& arguments, std::string& error) {
    // getopt_long wants a C argument vector, with the program's name first.
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.emplace_back("bodeplot");
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // --c named --csv alone before --compare came, and still does; --t
    // --text-dump and --d --display before --trace and --dashes.
    keepEarlierBeginnings(texts);
    // These pointers lead into the strings of `texts`, and optarg will too. Names are rewritten
    // before this point because changing a string or growing the vector afterwards could leave
    // them dangling.
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    // One row more than longOptions, left zeroed: getopt_long finds the end of the table by it.
    option table[std::size(longOptions) + 1] = {};
    for (std::size_t i = 0; i < std::size(longOptions); ++i) table[i] = longOptions[i].entry;
    const int argc = static_cast<int>(texts.size());

    GivenOptions given;
    opterr = 0;  // the messages are the program's own
    optind = 0;  // reads from the start, whatever was read before
    for (;;) {
        const int code = getopt_long(argc, argv.data(), shortOptions, table, nullptr);
        // FILEs come back as code 1, so they do not end the loop; -1 means the arguments ran out
        // or "--" was met.
        if (code == -1) break;
        // A long option is a whole argument, and the one just read.
        const std::string_view last = argv[static_cast<std::size_t>(optind - 1)];
        if (code == ':') {
            // optopt holds the code of the option that lacks its value. 'o' stands for both -o and
            // --output, so the argument itself decides which form the message names: "--out" gives
            // "option '--output' needs a PATH".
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
        // The first value refused ends the reading, and what was gathered so far is dropped.
        if (!takeOption(code, optarg, given, error)) return std::nullopt;
    }
    // What follows "--".
    for (int i = optind; i < argc; ++i) given.options.files.emplace_back(argv[static_cast<std::size_t>(i)]);
    return given;
}

// After the checks common to every use, the options lead to one of three ends: figures or CSV
// points, an export with -o, or a display. The first two return before the environment and the key
// script are looked at. The order of the tests decides which message a command line with several
// conflicts gets.
std::optional<Options> checkOptions(const GivenOptions& given, const char* displayFromEnvironment, std::string& error) {
    Options options = given.options;
    if (options.help || options.version) return options;
    // Counts "-" among the FILEs and adds one if REF is "-" too, so "--minus=- -" comes to 2 and
    // is refused.
    if (std::count(options.files.begin(), options.files.end(), "-") + (options.referencePath == "-") > 1) {
        error = "standard input (-) can be read only once";
        return std::nullopt;
    }
    if (given.compareGiven && given.minusGiven) {
        error = "--compare and --minus do not go together";
        return std::nullopt;
    }
    // --minus is not stopped here, so it can be combined with --info or --csv.
    if (given.compareGiven && (options.info != InfoChoice::none || options.csv)) {
        error = "--compare draws REF on the plot: it goes with pictures, not with --info or --csv";
        return std::nullopt;
    }
    // BODEPLOT_DISPLAY is left out on purpose of this test: having it set does not get in the way
    // of --info, --csv or -o, while --display on the command line does.
    const bool displayOptions =
        given.displayGiven || options.keysGiven || !options.screenshotPath.empty() || !options.textDumpPath.empty();
    // Passing these tests does not finish the matter: -o was given, so the output block further
    // down still checks the PATH and the FILEs.
    if (options.svg || options.pdf) {
        const std::string name = options.svg ? "--svg" : "--pdf";
        if (options.svg && options.pdf) {
            error = "--svg and --pdf do not go together";
            return std::nullopt;
        }
        if (options.info != InfoChoice::none || options.csv) {
            error = std::string(options.csv ? "--csv" : "--info") + " and " + name + " do not go together";
            return std::nullopt;
        }
        if (!options.outputGiven) {
            error = name + " goes with -o";
            return std::nullopt;
        }
    }
    // This block always returns, with the options or with an error, so the code below it can count
    // on neither --info nor --csv. --csv may go with -o, --info may not.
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
            error = std::string(name) +
                    " shows no display: --display, --keys, --screenshot and --text-dump do not go with it";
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
        // Without --svg or --pdf the name of the output decides whether it is CSV. The scale's
        // value is tested here, not whether it was given, so --scale=1 passes.
        if (!options.svg && !options.pdf && namesCsvFile(options.outputPath) && options.scale != 1) {
            error = "--scale goes with pictures, not with CSV";
            return std::nullopt;
        }
        if (given.compareGiven && namesCsvFile(options.outputPath)) {
            error = "--compare draws REF on the plot: it goes with pictures, not with CSV";
            return std::nullopt;
        }
        return options;
    }
    // From here on a display is to be shown, as the other uses have returned.
    if (given.scaleGiven) {
        error = "--scale goes with -o";
        return std::nullopt;
    }
    // The variable is consulted only when --display is absent, and an unknown name in it is an
    // error rather than a fall back to automatic.
    if (!given.displayGiven && isSet(displayFromEnvironment)) {
        const std::optional<DisplayChoice> choice = displayNamed(displayFromEnvironment);
        if (!choice) {
            error = "BODEPLOT_DISPLAY names an unknown display '" + std::string(displayFromEnvironment) + "'";
            return std::nullopt;
        }
        options.display = *choice;
    }
    // Tested after the environment has been applied, so BODEPLOT_DISPLAY=headless meets the
    // condition as well as --display=headless.
    const bool headlessOnly = options.keysGiven || !options.screenshotPath.empty() || !options.textDumpPath.empty();
    if (headlessOnly && options.display != DisplayChoice::headless) {
        error = "--keys, --screenshot and --text-dump go with --display=headless";
        return std::nullopt;
    }
    // Runs without --keys too, then on the empty default text. On failure the parser's own message
    // is in `error`, and the prefix is put before it.
    std::optional<KeyScript> keys = parseKeyScript(options.keys, error);
    if (!keys) {
        error = "--keys: " + error;
        return std::nullopt;
    }
    options.keyScript = std::move(*keys);
    return options;
}

std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error) {
    const std::optional<GivenOptions> given = readOptions(arguments, error);
    if (!given) return std::nullopt;
    return checkOptions(*given, displayFromEnvironment, error);
}

}  // namespace bodeplot
