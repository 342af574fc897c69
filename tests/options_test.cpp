#include "app/options.h"

#include <gtest/gtest.h>

namespace bodeplot {
namespace {

struct ChoiceCase {
    std::vector<std::string> arguments;
    const char* environment;
    DisplayChoice display;
};

TEST(Options, TheOptionWinsOverTheEnvironmentWhichWinsOverAutomatic) {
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

TEST(Options, AnUnknownDisplayIsAnError) {
    std::string error;
    EXPECT_FALSE(parseOptions({"--display=tv"}, nullptr, error));
    EXPECT_NE(error.find("tv"), std::string::npos);
    error.clear();
    EXPECT_FALSE(parseOptions({}, "tv", error));
    EXPECT_NE(error.find("BODEPLOT_DISPLAY"), std::string::npos);
    error.clear();
    EXPECT_FALSE(parseOptions({"--keys=q"}, "window", error));
}

TEST(Options, ADesktopIsThereWhenEitherVariableIsSet) {
    EXPECT_FALSE(desktopPresent(nullptr, nullptr));
    EXPECT_FALSE(desktopPresent("", ""));
    EXPECT_TRUE(desktopPresent(":0", nullptr));
    EXPECT_TRUE(desktopPresent(nullptr, "wayland-0"));
}

}  // namespace
}  // namespace bodeplot
