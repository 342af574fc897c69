/*
 * Checks how the screen of 80 x 25 characters is placed on a terminal of another size. One table
 * covers the picture, which takes as much room as its proportions allow. The other covers the
 * symbols, drawn at a whole scale and centred, or fitted as the picture is when the terminal is
 * too small.
 */
#include "platform/terminal/terminal_symbol_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bodeplot {
namespace {

TEST(TerminalSymbolLayoutTest, FitKeepsTheScreensProportions) {
    struct Case {
        int columns, rows, cellWidth, cellHeight;
        int fittedColumns, fittedRows;
    };
    // The screen is 8 wide to 5 high. On 80 x 24 cells of 10 x 20 the height of 480 allows a width
    // of 768, or 76.8 columns, which rounds to 77.
    const Case cases[] = {
        {80, 25, 1, 2, 80, 25},      // the classic terminal holds it exactly
        {80, 24, 10, 20, 77, 24},    // one row short: narrower
        {200, 60, 10, 20, 192, 60},  // height limits
        {60, 20, 8, 16, 60, 19},     // width limits
        {10, 100, 1, 2, 10, 3},     {0, 25, 1, 2, 0, 0}, {80, 0, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const PictureArea area = fitPicture(c.columns, c.rows, c.cellWidth, c.cellHeight);
        EXPECT_EQ(area.columns, c.fittedColumns) << c.columns << "x" << c.rows;
        EXPECT_EQ(area.rows, c.fittedRows) << c.columns << "x" << c.rows;
    }
}

TEST(TerminalSymbolLayoutTest, SymbolsAtAWholeScaleCentred) {
    struct Case {
        int columns, rows;
        int scale, column, row, areaColumns, areaRows;
    };
    // On 200 x 50 the scale is 2, as 200 / 80 and 50 / 25 both hold it; the 40 columns left over
    // put the symbols at column 20.
    const Case cases[] = {
        {80, 24, 1, 0, 0, 80, 24},  // one row short: two rows share one
        {80, 25, 1, 0, 0, 80, 25},   {100, 30, 1, 10, 2, 80, 25},  {120, 40, 1, 20, 7, 80, 25},
        {160, 24, 1, 40, 0, 80, 24}, {200, 50, 2, 20, 0, 160, 50}, {250, 80, 3, 5, 2, 240, 75},
        {80, 23, 1, 0, 0, 80, 23},                               // two rows short: two pairs share
        {80, 22, 1, 0, 0, 80, 22},                               // three
        {100, 23, 1, 10, 0, 80, 23}, {79, 40, 0, 0, 0, 79, 25},  // below 80 x 22: fitted, at the top left
        {80, 21, 0, 0, 0, 67, 21},
    };
    for (const Case& c : cases) {
        const SymbolLayout layout = layoutSymbols(c.columns, c.rows, 10, 20, nullptr, nullptr);
        EXPECT_EQ(layout.scale, c.scale) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.column, c.column) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.row, c.row) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.area.columns, c.areaColumns) << c.columns << "x" << c.rows;
        EXPECT_EQ(layout.area.rows, c.areaRows) << c.columns << "x" << c.rows;
        int merged = 0;
        for (const int row : layout.mergedRows) merged += row > 0 ? 1 : 0;
        // Each row short of 25 costs one merge, so 23 rows need two and 30 need none; a fitted
        // layout, with scale 0, merges nothing.
        EXPECT_EQ(merged, c.scale > 0 ? std::max(25 - c.rows, 0) : 0) << c.columns << "x" << c.rows;
    }
}

}  // namespace
}  // namespace bodeplot
