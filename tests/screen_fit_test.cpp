/*
 * Checks how the 640 by 400 picture is fitted to a given space and how its columns and rows are
 * then shared out. fitScreen and fillScreen return a size and a scale, where 0 marks a size that
 * is not a whole multiple; shownSpan gives the raster lines that one shown line covers.
 */
#include "platform/kit/screen_fit.h"

#include <gtest/gtest.h>

#include <vector>

namespace bodeplot {
namespace {

TEST(ScreenFitTest, WholeScalesThenEveryPixelThenWholeCells) {
    struct Case {
        int width, height;
        ScreenFit fit;
    };
    // 390 columns call for 390 x 400 / 640 = 243.75 rows, rounded to 244; 200 columns would call
    // for 125 but get 200, one for each raster row.
    const Case cases[] = {
        {640, 400, {640, 400, 1}}, {1300, 900, {1280, 800, 2}}, {2000, 820, {1280, 800, 2}}, {700, 399, {640, 399, 0}},
        {640, 250, {640, 250, 0}}, {640, 150, {640, 150, 0}},   {390, 700, {390, 244, 0}},   {390, 100, {390, 100, 0}},
        {200, 900, {200, 200, 0}}, {0, 400, {0, 0, 0}},         {640, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitScreen(c.width, c.height), c.fit) << c.width << " x " << c.height;
}

// Every raster column and row shows in the lossless range; from 4 to 7
// columns a character cell keeps its own.
// The page's fit: the space filled in its proportions, whole scales where
// they are near, every side in whole steps.
TEST(ScreenFitTest, FillingInWholeSteps) {
    struct Case {
        int width, height, step;
        ScreenFit fit;
    };
    // The height keeps to the step too: 1930 in steps of 7 gives 1925 wide, which calls for
    // 1203.125 rows, and the nearest multiple of 7 is 1204.
    const Case cases[] = {
        {1000, 700, 1, {1000, 625, 0}},
        {2000, 820, 1, {1280, 800, 2}},
        {1300, 900, 1, {1280, 800, 2}},
        {1401, 1000, 1, {1401, 876, 0}},
        {1401, 1000, 2, {1400, 876, 0}},
        {1001, 701, 3, {999, 624, 0}},
        {1930, 1300, 7, {1925, 1204, 0}},
        {1930, 1300, 5, {1920, 1200, 3}},
        {600, 900, 2, {600, 374, 0}},
        {640, 250, 1, {640, 250, 0}},
        {1, 1, 2, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const ScreenFit fit = fillScreen(c.width, c.height, c.step);
        EXPECT_EQ(fit, c.fit) << c.width << " x " << c.height << " in steps of " << c.step;
        EXPECT_EQ(fit.width % c.step, 0);
        EXPECT_EQ(fit.height % c.step, 0);
    }
}

TEST(ScreenFitTest, ShownSpansLoseNothingAndKeepCellsApart) {
    for (int target : {200, 250, 399, 640}) {
        std::vector<int> shown(200, 0);
        for (int t = 0; t < target; ++t) {
            const auto [first, end] = shownSpan(t, target, 200);
            ASSERT_LT(first, end);
            for (int s = first; s < end; ++s) ++shown[static_cast<std::size_t>(s)];
        }
        for (int s = 0; s < 200; ++s) EXPECT_GE(shown[static_cast<std::size_t>(s)], 1) << target << " row " << s;
    }
    for (int target : {320, 390, 560}) {
        for (int t = 0; t < target; ++t) {
            const auto [first, end] = shownSpan(t, target, 640);
            // end lies one past the span, so end - 1 is its last raster column. Cells are 8
            // columns wide: first 6 with end 9 would mix cells 0 and 1.
            EXPECT_EQ(first / 8, (end - 1) / 8) << target << " column " << t;
        }
    }
}

}  // namespace
}  // namespace bodeplot
