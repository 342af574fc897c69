/*
 * Checks how the 640 x 200 raster is fitted to a window and which raster pixels each shown pixel
 * covers. fitScreen picks the size and a whole scale, or scale 0 when 640 x 400 does not fit;
 * shownSpan then gives each target position a half-open range of raster positions.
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
    // A width of 390 asks for 390 * 400 / 640 = 243.75 rows, rounded to 244. At 200 wide the
    // proportion gives 125, but the result keeps 200, one for each raster row.
    const Case cases[] = {
        {640, 400, {640, 400, 1}},  {1300, 900, {1280, 800, 2}}, {2000, 820, {1280, 800, 2}},
        {700, 399, {640, 399, 0}},  {640, 250, {640, 250, 0}},   {640, 150, {640, 150, 0}},
        {390, 700, {390, 244, 0}},  {390, 100, {390, 100, 0}},   {200, 900, {200, 200, 0}},
        {0, 400, {0, 0, 0}},        {640, 0, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitScreen(c.width, c.height), c.fit) << c.width << " x " << c.height;
}

// Every raster column and row shows in the lossless range; from 4 to 7
// columns a character cell keeps its own.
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
    // These widths give an 8-column cell 4, 4.875 and 7 pixels. The range's end is exclusive, so
    // end - 1 is its last column.
    for (int target : {320, 390, 560}) {
        for (int t = 0; t < target; ++t) {
            const auto [first, end] = shownSpan(t, target, 640);
            EXPECT_EQ(first / 8, (end - 1) / 8) << target << " column " << t;
        }
    }
}

}  // namespace
}  // namespace bodeplot
