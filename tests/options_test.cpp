/*
 * Checks how parseOptions turns a command line and the display setting from the environment into
 * Options, or refuses them with a message. The environment value is passed in as an argument, so
 * no test here has to change the process environment. Most tests are tables: a loop parses each
 * row, asserts that a result came back before dereferencing it, and compares the fields or the
 * error text. The refusal texts are compared whole in the usage table, so rewording a message
 * means changing it here too.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace bodeplot {
namespace {

struct ChoiceCase {
    std::vector<std::string> arguments;
    // nullptr stands for a variable that is not set. The table keeps it apart from "" and expects
    // the automatic display for both.
    const char* environment;
    DisplayChoice display;
};

// The rows that tell most are those where both sources speak. "--display=auto" over "window" gives
// automatic, so an explicit auto is not treated as a missing option. "--display=window" over
// "nonsense" succeeds, so a bad environment value is no error once the option decides. The last
// row takes --keys because the environment has already made the display headless.
TEST(OptionsTest, TheOptionWinsOverTheEnvironmentWhichWinsOverAutomatic) {
    const ChoiceCase cases[] = {
        {{}, nullptr, DisplayChoice::automatic},
        {{}, "", DisplayChoice::automatic},
        {{}, "window", DisplayChoice::window},
        {{}, "terminal", DisplayChoice::terminal},
        {{"--display=window"}, nullptr, DisplayChoice::window},
        {{"--display=terminal"}, "window", DisplayChoice::terminal},
        {{"--display=auto"}, "window", DisplayChoice::automatic},
        {{"--display=window"}, "nonsense", DisplayChoice::window},
        {{"--keys=x\\r"}, "headless", DisplayChoice::headless},
    };
    for (const ChoiceCase& c : cases) {
        std::string error;
        const std::optional<Options> options = parseOptions(c.arguments, c.environment, error);
        // ASSERT rather than EXPECT: it leaves the test on a refusal, before the next line would
        // dereference an empty optional.
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->display, c.display) << (c.environment ? c.environment : "(unset)");
    }
}

// The same bad word is tried from both sources. From the option, the message has to quote the
// word; from the environment, it has to name the variable, so the user knows where to look.
TEST(OptionsTest, AnUnknownDisplayIsAnError) {
    std::string error;
    EXPECT_FALSE(parseOptions({"--display=tv"}, nullptr, error));
    EXPECT_NE(error.find("tv"), std::string::npos);
    // Emptied so that the next search cannot succeed on text left by the call before.
    error.clear();
    EXPECT_FALSE(parseOptions({}, "tv", error));
    EXPECT_NE(error.find("BODEPLOT_DISPLAY"), std::string::npos);
    error.clear();
    // Keys are refused with a window display, although the headless row of the table above accepts
    // them.
    EXPECT_FALSE(parseOptions({"--keys=q"}, "window", error));
}

// The environment says "window" for each row, yet -o is accepted; only display options on the
// command line clash with it, as the usage errors show. Options may follow files, and "-" is a
// file name like the others. After "--" nothing is an option: "--scale=2" there becomes a file and
// the scale keeps its default of 1.
TEST(OptionsTest, FilesOutputAndScale) {
    const struct {
        std::vector<std::string> arguments;
        std::vector<std::string> files;
        bool output;
        std::string outputPath;
        int scale;
    } cases[] = {
        {{"a.dat"}, {"a.dat"}, false, "", 1},
        {{"-"}, {"-"}, false, "", 1},
        {{"--display=terminal", "my data.dat"}, {"my data.dat"}, false, "", 1},
        {{"-o", "out", "a", "b"}, {"a", "b"}, true, "out", 1},
        {{"a", "-oout", "--scale=8"}, {"a"}, true, "out", 8},
        {{"--output=p.png", "--", "-x", "--scale=2"}, {"-x", "--scale=2"}, true, "p.png", 1},
        {{"--output", "-", "--scale=3", "-"}, {"-"}, true, "-", 3},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Options> options = parseOptions(c.arguments, "window", error);
        ASSERT_TRUE(options) << c.arguments.front() << ": " << error;
        EXPECT_EQ(options->files, c.files);
        EXPECT_EQ(options->outputGiven, c.output);
        EXPECT_EQ(options->outputPath, c.outputPath);
        EXPECT_EQ(options->scale, c.scale);
    }
}

// getopt_long's forms: each line reads as the first.
TEST(OptionsTest, EveryFormOfAnOptionReadsTheSame) {
    // Each group holds spellings of one command line, with the reference first. A long option may
    // be cut to a beginning that fits no other, hence "--sca" and not "--sc", which would fit
    // --screenshot too. In the group with "--", the later "--keys=y" is a file, so the keys stay
    // empty although they were given.
    const std::vector<std::vector<std::string>> forms[] = {
        {{"-o", "p.png", "--scale=2", "a"},
         {"-op.png", "--scale", "2", "a"},
         {"--output=p.png", "--sca=2", "a"},
         {"--output", "p.png", "--scal", "2", "a"},
         {"--out=p.png", "a", "--sca", "2"}},
        {{"--display=headless", "--keys=q", "--screenshot=s.png", "--text-dump=t.txt", "a", "b"},
         {"--display", "headless", "--keys", "q", "--screenshot", "s.png", "--text-dump", "t.txt", "a", "b"},
         {"--dis=headless", "a", "--k", "q", "--scr=s.png", "b", "--t", "t.txt"}},
        {{"--keys=", "--display=headless", "--", "-x", "--keys=y"},
         {"--keys", "", "--display", "headless", "--", "-x", "--keys=y"}},
        {{"--version"}, {"--vers"}, {"--v"}},
        {{"--help"}, {"-h"}, {"--he"}},
    };
    for (const auto& group : forms) {
        std::string error;
        const std::optional<Options> first = parseOptions(group.front(), nullptr, error);
        ASSERT_TRUE(first) << group.front().front() << ": " << error;
        for (const auto& arguments : group) {
            const std::optional<Options> options = parseOptions(arguments, nullptr, error);
            // Names the form in failure messages by its first two words; the size check is for
            // forms such as {"--version"} that have only one.
            const std::string form = arguments.front() + " " + (arguments.size() > 1 ? arguments[1] : "");
            ASSERT_TRUE(options) << form << ": " << error;
            EXPECT_EQ(options->files, first->files) << form;
            EXPECT_EQ(options->outputGiven, first->outputGiven) << form;
            EXPECT_EQ(options->outputPath, first->outputPath) << form;
            EXPECT_EQ(options->scale, first->scale) << form;
            EXPECT_EQ(options->display, first->display) << form;
            // Compared apart from the keys themselves, since "--keys=" gives an empty string just
            // as a missing option might.
            EXPECT_EQ(options->keysGiven, first->keysGiven) << form;
            EXPECT_EQ(options->keys, first->keys) << form;
            EXPECT_EQ(options->screenshotPath, first->screenshotPath) << form;
            EXPECT_EQ(options->textDumpPath, first->textDumpPath) << form;
            EXPECT_EQ(options->help, first->help) << form;
            EXPECT_EQ(options->version, first->version) << form;
        }
    }
}

// "b.dat" before "a.dat" shows that the names are not sorted, and the option between them leaves
// no gap.
TEST(OptionsTest, SeveralFilesAndDirectoriesGoToADisplayInTheirOrder) {
    std::string error;
    const std::optional<Options> options =
        parseOptions({"b.dat", "dir/", "--display=terminal", "a.dat"}, nullptr, error);
    ASSERT_TRUE(options) << error;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(options->files, (std::vector<std::string>{"b.dat", "dir/", "a.dat"}));
}

// Shortened options are reported by their full name ("--out" as '--output'), unknown ones as
// typed. Joined short options are read letter by letter: "-hx" accepts h and then fails on '-x'.
// Asking for help does not excuse a bad option, whether it stands before or after.
TEST(OptionsTest, UsageErrorsOfTheCommandLine) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-o"}, "option '-o' needs a PATH"},
        {{"a", "--output"}, "option '--output' needs a PATH"},
        {{"a", "--out"}, "option '--output' needs a PATH"},
        {{"-o", "x", "a", "--scale"}, "option '--scale' needs a number N"},
        {{"--display=headless", "--keys"}, "option '--keys' needs the KEYS"},
        {{"-o", "out"}, "-o needs at least one FILE to export"},
        {{"--output=", "a"}, "-o needs a PATH"},
        {{"--scale=2", "a"}, "--scale goes with -o"},
        {{"-o", "out", "--scale=10", "a"}, "--scale takes a whole number from 1 to 8, not '10'"},
        {{"-o", "out", "--scale", "x", "a"}, "--scale takes a whole number from 1 to 8, not 'x'"},
        {{"-o", "out", "--display=window", "a"},
         "-o shows no display: --display, --keys, --screenshot and --text-dump do not go with it"},
        {{"-o", "out", "--keys=q", "a"},
         "-o shows no display: --display, --keys, --screenshot and --text-dump do not go with it"},
        {{"-o", "o.png", "-", "-"}, "standard input (-) can be read only once"},
        {{"--display", "tv"}, "unknown display 'tv'"},
        {{"--s=2"}, "option '--s' is ambiguous: --scale --screenshot --svg"},
        {{"a", "--sc", "2"}, "option '--sc' is ambiguous: --scale --screenshot"},
        {{"--colour"}, "unknown option '--colour'"},
        {{"--colour=red", "--help"}, "unknown option '--colour=red'"},
        {{"-x"}, "unknown option '-x'"},
        {{"-hx"}, "unknown option '-x'"},
        {{"--help", "-xh"}, "unknown option '-x'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"--vers=1"}, "option '--version' takes no value"},
        {{"--info=xml", "a"}, "--info takes text or json, not 'xml'"},
        {{"--info"}, "--info needs at least one FILE"},
        {{"--csv"}, "--csv needs at least one FILE"},
        {{"--info", "--csv", "a"}, "--info and --csv do not go together"},
        {{"--info", "-o", "x", "a"}, "--info writes to standard output: -o does not go with it"},
        {{"--csv", "--scale=2", "a"}, "--scale goes with pictures, not with --csv"},
        {{"-o", "p.csv", "--scale=2", "a"}, "--scale goes with pictures, not with CSV"},
        {{"--display=headless", "--keys=a\\qb", "a"}, "--keys: unknown escape \\q"},
        {{"--csv=x", "a"}, "option '--csv' takes no value"},
        {{"-o", "x", "--svg", "--pdf", "a"}, "--svg and --pdf do not go together"},
        {{"--csv", "--svg", "a"}, "--csv and --svg do not go together"},
        {{"--info", "--pdf", "a"}, "--info and --pdf do not go together"},
        {{"--pdf", "a"}, "--pdf goes with -o"},
        {{"-o", "x", "--svg=1", "a"}, "option '--svg' takes no value"},
        {{"--info", "--display=window", "a"},
         "--info shows no display: --display, --keys, --screenshot and --text-dump do not go with it"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(c.arguments, nullptr, error)) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

// The csv field reflects the --csv option alone: "-o x.csv" leaves it false, even though the usage
// errors show that such a path also rules out --scale.
TEST(OptionsTest, FiguresAndCsvInEveryForm) {
    const struct {
        std::vector<std::string> arguments;
        InfoChoice info;
        bool csv;
    } cases[] = {
        {{"--info", "a"}, InfoChoice::text, false},
        {{"--info=text", "a"}, InfoChoice::text, false},
        {{"--inf=json", "a"}, InfoChoice::json, false},
        // An optional value is only ever taken after "=".
        {{"--info", "json"}, InfoChoice::text, false},
        {{"--csv", "a"}, InfoChoice::none, true},
        {{"--c", "-o", "d/", "a", "b"}, InfoChoice::none, true},
        {{"-o", "x.csv", "a"}, InfoChoice::none, false},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<Options> options = parseOptions(c.arguments, nullptr, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->info, c.info) << c.arguments.front();
        EXPECT_EQ(options->csv, c.csv) << c.arguments.front();
    }
    std::string error;
    // The other half of the {"--info", "json"} row: the word not taken as a value must turn up as
    // a file. The loop has already asserted that these arguments parse.
    EXPECT_EQ(parseOptions({"--info", "json"}, nullptr, error)->files, std::vector<std::string>{"json"});
}

// How files are read and the phase dashed: each word, the forms, the
// refusals; and a beginning that named an option before these came still
// names it.
TEST(OptionsTest, FormatAxisTraceAndDashes) {
    std::string error;
    std::optional<Options> o = parseOptions(
        {"--format=touchstone", "--axis", "linear", "--trace=V(out)", "--dashes=continuous", "-o", "x.png", "a"},
        nullptr, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->reading.format, DataFormat::touchstone);
    EXPECT_EQ(o->reading.axis, AxisChoice::linear);
    EXPECT_EQ(o->reading.trace, "V(out)");
    EXPECT_TRUE(o->continuousDashes);
    // With no options given, the axis choice is file, which is distinct from both log and linear.
    o = parseOptions({"a"}, nullptr, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->reading.format, DataFormat::automatic);
    EXPECT_EQ(o->reading.axis, AxisChoice::file);
    EXPECT_FALSE(o->continuousDashes);
    const std::pair<std::vector<std::string>, DataFormat> formats[] = {{{"--format=auto"}, DataFormat::automatic},
                                                                       {{"--format=legacy"}, DataFormat::legacy},
                                                                       {{"--format=spice"}, DataFormat::spice},
                                                                       {{"--form", "csv"}, DataFormat::delimited}};
    // Bound by value because the table is const and each argument list still needs a file
    // appended.
    for (auto [arguments, format] : formats) {
        arguments.push_back("a");
        o = parseOptions(arguments, nullptr, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->reading.format, format);
    }
    // "segments" gives the same false as leaving --dashes out, whereas "log" differs from the
    // default axis choice.
    o = parseOptions({"--ax=log", "--da=segments", "a"}, nullptr, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->reading.axis, AxisChoice::logarithmic);
    EXPECT_FALSE(o->continuousDashes);

    EXPECT_FALSE(parseOptions({"--format=xml", "a"}, nullptr, error));
    EXPECT_EQ(error, "--format takes auto, legacy, touchstone, spice or csv, not 'xml'");
    // The error string is not cleared between these refusals, so the exact comparison also
    // requires each message to replace the one before.
    EXPECT_FALSE(parseOptions({"--axis=db", "a"}, nullptr, error));
    EXPECT_EQ(error, "--axis takes log or linear, not 'db'");
    EXPECT_FALSE(parseOptions({"--dashes=dotted", "a"}, nullptr, error));
    EXPECT_EQ(error, "--dashes takes continuous or segments, not 'dotted'");

    // --t was --text-dump and --d --display before --trace and --dashes.
    o = parseOptions({"--d=headless", "--t", "t.txt", "--keys", "--t", "a"}, nullptr, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->display, DisplayChoice::headless);
    EXPECT_EQ(o->textDumpPath, "t.txt");
    // The second "--t" follows --keys and is therefore its value, not an option; otherwise it
    // would have taken "a" as the dump path and left no file.
    EXPECT_EQ(o->keys, "--t");
    EXPECT_EQ(o->files, std::vector<std::string>{"a"});
    EXPECT_TRUE(o->reading.trace.empty());
}

}  // namespace
}  // namespace bodeplot
