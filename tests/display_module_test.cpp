/*
 * Tries to open three files that cannot serve as a display module: one that is absent, one that is
 * plain text and one that lacks the entry point. Each must give a null result and a reason in
 * whyNot.
 */
#include "platform/display_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "test_files.h"

namespace bodeplot {
namespace {

TEST(DisplayModuleTest, AMissingFileIsReportedWithItsName) {
    const testkit::TempDir dir;
    const std::filesystem::path path = dir / "bodeplot-terminal.so";
    std::string whyNot;
    EXPECT_EQ(openDisplayModuleFile(path, "terminal", whyNot), nullptr);
    // Position 0 makes this a prefix check; the text after the colon is left open, apart from the
    // path looked for next.
    EXPECT_EQ(whyNot.rfind("the terminal display cannot be loaded: ", 0), 0u) << whyNot;
    EXPECT_NE(whyNot.find(path.string()), std::string::npos) << whyNot;
}

TEST(DisplayModuleTest, AFileThatIsNoSharedObjectCannotBeLoaded) {
    const testkit::TempDir dir;
    const std::filesystem::path path = dir / "bodeplot-window.so";
    std::ofstream(path) << "not a shared object\n";
    std::string whyNot;
    EXPECT_EQ(openDisplayModuleFile(path, "window", whyNot), nullptr);
    EXPECT_EQ(whyNot.rfind("the window display cannot be loaded: ", 0), 0u) << whyNot;
}

TEST(DisplayModuleTest, ASharedObjectWithoutTheEntryPointIsNoDisplayModule) {
    std::string whyNot;
    EXPECT_EQ(openDisplayModuleFile(BODEPLOT_EMPTY_MODULE, "terminal", whyNot), nullptr);
    // This file does load, so the message is the program's own and can be compared whole.
    EXPECT_EQ(whyNot, std::string(BODEPLOT_EMPTY_MODULE) + " is not a display module");
}

}  // namespace
}  // namespace bodeplot
