// The window's first size and layout.
#include "platform/window/window_layout.h"

#include <gtest/gtest.h>

namespace bodeplot {
namespace {

// A step s needs 640 * s of four fifths of the width and 400 * s of four fifths of the height.
// 1600 x 1000 leaves 1280 x 800, just enough for 2, and one point less either way gives 1. The
// step never falls below 1, even for an area of 0 x 0.
TEST(WindowLayoutTest, FirstSizeIsTheLargestWholeStepWithinFourFifthsOfTheUsableArea) {
    struct Case {
        int width, height, scale;
    };
    const Case cases[] = {
        {1600, 1000, 2}, {1920, 1080, 2}, {3840, 2160, 4}, {2560, 1440, 2},
        {1280, 1024, 1}, {800, 600, 1},   {640, 400, 1},   {0, 0, 1},
        {1599, 1000, 1}, {1600, 999, 1},  {7680, 4320, 8}, {3840, 1000, 2},  // the height bounds it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstWindowScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
    }
}

// The first two arguments are the window's size in points, the last two its size in pixels.
TEST(WindowLayoutTest, PictureIsCentredAtTheLargestWholeStepOfThePixels) {
    const WindowLayout same = layoutWindow(640, 400, 640, 400);
    EXPECT_EQ(same.scale, 1);
    EXPECT_EQ(same.left, 0);
    EXPECT_EQ(same.top, 0);
    const WindowLayout full = layoutWindow(1920, 1080, 1920, 1080);
    EXPECT_EQ(full.scale, 2);
    // Half of what the picture leaves free: (1920 - 1280) / 2 = 320 and (1080 - 800) / 2 = 140.
    EXPECT_EQ(full.left, 320);
    EXPECT_EQ(full.top, 140);
    // HiDPI: 1280 x 800 points of 2 pixels each.
    const WindowLayout hidpi = layoutWindow(1280, 800, 2560, 1600);
    EXPECT_EQ(hidpi.scale, 4);
    EXPECT_EQ(hidpi.left, 0);
    const WindowLayout odd = layoutWindow(1401, 903, 1401, 903);
    EXPECT_EQ(odd.scale, 2);
    // An odd rest is rounded down: 121 / 2 = 60, and 103 / 2 = 51 for the top.
    EXPECT_EQ(odd.left, 60);
    EXPECT_EQ(odd.top, 51);
}

TEST(WindowLayoutTest, PointsMapToTheScreenPixelUnderThemAndTheLetterboxToNone) {
    int x = -1, y = -1;
    const WindowLayout full = layoutWindow(1920, 1080, 1920, 1080);  // step 2 at 320, 140
    ASSERT_TRUE(screenPixelAt(full, 320, 140, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The screen has 640 x 200 pixels, and at step 2 each is 2 wide and 4 high, so 1279 / 2 = 639
    // and 799 / 4 = 199.
    ASSERT_TRUE(screenPixelAt(full, 320 + 1279, 140 + 799, x, y));
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 199);
    // The last point inside pixel (100, 50), which must not round up to the next one.
    ASSERT_TRUE(screenPixelAt(full, 320 + 2 * 100 + 1, 140 + 4 * 50 + 3, x, y));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // One point beyond each edge of the picture in turn: left, right, top and bottom.
    EXPECT_FALSE(screenPixelAt(full, 319, 500, x, y));
    EXPECT_FALSE(screenPixelAt(full, 320 + 1280, 500, x, y));
    EXPECT_FALSE(screenPixelAt(full, 800, 139, x, y));
    EXPECT_FALSE(screenPixelAt(full, 800, 140 + 800, x, y));
    // Points of 2 pixels: point (10, 20) is pixel (20, 40), at step 4.
    const WindowLayout hidpi = layoutWindow(1280, 800, 2560, 1600);
    // At step 4 a screen pixel is 4 wide and 8 high, so 20 / 4 = 5 and 40 / 8 = 5.
    ASSERT_TRUE(screenPixelAt(hidpi, 10, 20, x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 5);
}

}  // namespace
}  // namespace bodeplot
