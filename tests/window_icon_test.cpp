/*
 * Checks the pixels of the painted window icon: two colours only, a frame two pixels in from the
 * edge, and something drawn inside it.
 */
#include "platform/window/window_icon.h"

#include <gtest/gtest.h>

#include "platform/kit/screen_picture.h"

namespace bodeplot {
namespace {

TEST(WindowIconTest, IsAFramedPlotInWhiteOnBlack) {
    const std::vector<std::uint32_t> icon = paintIcon();
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(iconSize * iconSize));
    int white = 0;
    for (const std::uint32_t p : icon) {
        ASSERT_TRUE(p == pictureWhite || p == pictureBlack);
        white += p == pictureWhite;
    }
    auto at = [&](int x, int y) { return icon[static_cast<std::size_t>(y * iconSize + x)]; };
    EXPECT_EQ(at(0, 0), pictureBlack);
    EXPECT_EQ(at(2, 2), pictureWhite);  // the frame's corners
    EXPECT_EQ(at(iconSize - 3, iconSize - 3), pictureWhite);
    // The frame runs from 2 to iconSize - 3, so a side has iconSize - 4 pixels and the whole frame
    // 4 * (iconSize - 5), each corner counted once. More than 40 further white pixels must come
    // from the curves.
    EXPECT_GT(white, 4 * (iconSize - 5) + 40);  // and curves inside it
}

}  // namespace
}  // namespace bodeplot
