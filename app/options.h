#pragma once
// The command line of bodeplot, and the choice of display.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/frequency_band.h"
#include "platform/kit/key_script.h"
#include "plotter/response_data.h"

namespace bodeplot {

enum class DisplayChoice { automatic, window, terminal, headless };

// --info: none, the text for people, or JSON.
enum class InfoChoice { none, text, json };

// --compare=REF draws REF over each file's plot, --minus=REF shows each
// file minus REF.
enum class ReferenceChoice { none, compare, minus };

struct Options {
    DisplayChoice display = DisplayChoice::automatic;
    bool help = false;
    bool version = false;
    bool keysGiven = false;
    std::string keys;
    KeyScript keyScript;  // the keys, read (checkOptions)
    std::string screenshotPath;
    std::string textDumpPath;
    // The data files and directories named on the command line, in their
    // order. "-" is standard input.
    std::vector<std::string> files;
    bool outputGiven = false;  // -o PATH, --output=PATH: export pictures
    std::string outputPath;
    int scale = 1;                       // --scale=N with an output, 1 to 8
    InfoChoice info = InfoChoice::none;  // --info[=text|json]: the figures on standard output
    bool csv = false;                    // --csv: the points as CSV
    // --band=F1:F2 (F1: or :F2): every mode takes the points in the band.
    std::optional<FrequencyBand> band;
    bool svg = false;  // --svg, --pdf: pictures as SVG or PDF
    bool pdf = false;
    ReferenceChoice reference = ReferenceChoice::none;
    std::string referencePath;      // REF
    FileReading reading;            // --format, --axis, --trace
    bool continuousDashes = false;  // --dashes=continuous
};

// The band of --band's value "F1:F2", "F1:" or ":F2", each number rounded
// to the nearest float; nothing, with `error` set, for a text that is no
// number or F1 above F2.
std::optional<FrequencyBand> bandNamed(std::string_view text, std::string& error);

// The command line as read, before anything is checked of how its options
// combine: each option's own value is checked already.
struct GivenOptions {
    Options options;
    bool displayGiven = false;
    bool scaleGiven = false;
    bool compareGiven = false;
    bool minusGiven = false;
};

// Reads the arguments in getopt_long's forms: a long option's value after
// "=" or as the next argument, a long option by any unambiguous beginning
// of its name, -oPATH or -o PATH, "--" before FILEs that start with "-".
// Nothing, with `error` set, for an unknown or ambiguous option, a missing
// value or a value the option never takes.
std::optional<GivenOptions> readOptions(const std::vector<std::string>& arguments, std::string& error);

// Checks how the options read go together and settles the display: the
// one named by --display wins; without it, `displayFromEnvironment` (the
// value of BODEPLOT_DISPLAY, null or empty when unset) names it, else
// automatic; reads the key script of --keys. --help and --version go with
// anything.
std::optional<Options> checkOptions(const GivenOptions& given, const char* displayFromEnvironment, std::string& error);

// readOptions, then checkOptions.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments, const char* displayFromEnvironment,
                                    std::string& error);

}  // namespace bodeplot
