#include "app/options.h"

#include <gtest/gtest.h>

#include "app/export_targets.h"
#include "platform/desktop.h"
#include "test_files.h"

namespace bodeplot {
namespace {

struct ChoiceCase {
    std::vector<std::string> arguments;
    const char* environment;
    DisplayChoice display;
};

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
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->display, c.display) << (c.environment ? c.environment : "(unset)");
    }
}

TEST(OptionsTest, AnUnknownDisplayIsAnError) {
    std::string error;
    EXPECT_FALSE(parseOptions({"--display=tv"}, nullptr, error));
    EXPECT_NE(error.find("tv"), std::string::npos);
    error.clear();
    EXPECT_FALSE(parseOptions({}, "tv", error));
    EXPECT_NE(error.find("BODEPLOT_DISPLAY"), std::string::npos);
    error.clear();
    EXPECT_FALSE(parseOptions({"--keys=q"}, "window", error));
}

TEST(OptionsTest, ADesktopIsThereWhenEitherVariableIsSet) {
    EXPECT_FALSE(desktopPresent(nullptr, nullptr));
    EXPECT_FALSE(desktopPresent("", ""));
    EXPECT_TRUE(desktopPresent(":0", nullptr));
    EXPECT_TRUE(desktopPresent(nullptr, "wayland-0"));
}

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

TEST(OptionsTest, UsageErrorsOfTheCommandLine) {
    const std::vector<std::string> cases[] = {
        {"a", "b"},                        // two files without -o
        {"-o"},                            // no path
        {"-o", "out"},                     // no file
        {"--output=", "a"},                // an empty path
        {"--scale=2", "a"},                // a scale without -o
        {"-o", "out", "--scale=10", "a"},  // out of range
        {"-o", "out", "--scale=x", "a"},
        {"-o", "out", "--display=window", "a"},
        {"-o", "out", "--keys=q", "a"},
        {"-o", "o.png", "-", "-"},         // standard input twice
        {"-x"},
    };
    for (const auto& arguments : cases) {
        std::string error;
        EXPECT_FALSE(parseOptions(arguments, nullptr, error)) << arguments.back();
        EXPECT_FALSE(error.empty());
    }
}

TEST(ExportTest, PictureNamesAndTargets) {
    const std::pair<std::string, std::string> names[] = {
        {"b.measure.dat", "b.measure.png"}, {"c", "c.png"},       {"dir/x.DAT", "x.png"},
        {"./.hidden", ".hidden.png"},       {"a.b/c", "c.png"},   {"my data.dat", "my data.png"},
        {"caf\xc3\xa9.dat", "caf\xc3\xa9.png"},
    };
    for (const auto& [file, picture] : names) EXPECT_EQ(pictureName(file), picture) << file;

    testkit::TempDir dir;
    std::string error;
    EXPECT_EQ(pictureTargets(dir.path, {"a/x.dat", "y"}, error), (std::vector<std::string>{dir / "x.png", dir / "y.png"}));
    EXPECT_EQ(pictureTargets(dir.path + "/", {"x.dat"}, error), std::vector<std::string>{dir / "x.png"});
    EXPECT_EQ(pictureTargets(dir / "p.png", {"x.dat"}, error), std::vector<std::string>{dir / "p.png"});
    EXPECT_EQ(pictureTargets("-", {"-"}, error), std::vector<std::string>{"-"});
    EXPECT_FALSE(pictureTargets(dir / "p.png", {"x", "y"}, error));
    EXPECT_FALSE(pictureTargets("-", {"x", "y"}, error));
    EXPECT_FALSE(pictureTargets(dir.path, {"a/x.dat", "b/x.txt"}, error));
    EXPECT_NE(error.find("would both write"), std::string::npos);
    EXPECT_FALSE(pictureTargets(dir.path, {"-"}, error));
}

}  // namespace
}  // namespace bodeplot
