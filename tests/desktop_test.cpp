/*
 * Checks desktopPresent on values passed in: one non-empty value is enough, while null and empty
 * both count as unset.
 */
#include "platform/desktop.h"

#include <gtest/gtest.h>

namespace bodeplot {
namespace {

TEST(DesktopTest, ADesktopIsThereWhenEitherVariableIsSet) {
    EXPECT_FALSE(desktopPresent(nullptr, nullptr));
    EXPECT_FALSE(desktopPresent("", ""));
    EXPECT_TRUE(desktopPresent(":0", nullptr));
    EXPECT_TRUE(desktopPresent(nullptr, "wayland-0"));
}

}  // namespace
}  // namespace bodeplot
