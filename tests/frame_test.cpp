#include "plotter/frame.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "picture_checks.h"
#include "platform/headless/headless_display.h"
#include "screen/number_form.h"

namespace bodeplot {
namespace {

using testkit::cellsShow;
using testkit::PlotConsole;

constexpr AxisLabels exampleLabels{10, 10000, 0, -40};

constexpr int sideTickRows[] = {8, 26, 44, 61, 79, 97, 115, 133, 150, 168};
constexpr int bottomTickColumns[] = {48, 102, 156, 210, 264, 318, 372, 426, 480, 534};

TEST(FrameTest, EntersTheGraphicsScreenAndLeavesThePlotViewportAndWindow) {
    PlotConsole run;
    drawFrame(run.console, plotRectangle, exampleLabels);
    const GraphicsScreen& g = run.console.graphics;
    EXPECT_TRUE(run.console.graphicsShowing);
    EXPECT_TRUE(g.modeSet);
    EXPECT_EQ(g.viewLeft, 48);
    EXPECT_EQ(g.viewTop, 8);
    EXPECT_EQ(g.viewRight, 588);
    EXPECT_EQ(g.viewBottom, 186);
    EXPECT_TRUE(g.windowSet);
    EXPECT_EQ(g.scaleX, 1.0f);
    EXPECT_EQ(g.scaleY, 1.0f);
    EXPECT_EQ(g.cursor.row, 20);
    EXPECT_EQ(g.cursor.column, 4);
}

// Every position comes from the limits through the window, so a narrower
// rectangle (steps 30 and 10) stretched onto the same viewport puts the
// ticks on the same pixels.
struct LimitsCase {
    const char* name;
    PlotLimits limits;
};
void PrintTo(const LimitsCase& c, std::ostream* out) {
    *out << "x " << c.limits.xMin << " to " << c.limits.xMax << ", y " << c.limits.yMin << " to " << c.limits.yMax;
}
class FramePixelsTest : public ::testing::TestWithParam<LimitsCase> {};
INSTANTIATE_TEST_SUITE_P(Limits, FramePixelsTest,
                         ::testing::Values(LimitsCase{"ThePlotRectangle", plotRectangle},
                                           LimitsCase{"NarrowerLimits", PlotLimits{48, 348, 8, 108}}),
                         [](const ::testing::TestParamInfo<LimitsCase>& info) { return std::string(info.param.name); });

TEST_P(FramePixelsTest, TheBoxAndTheTicksLandOnTheirRoundedPixels) {
    PlotConsole run;
    drawFrame(run.console, GetParam().limits, exampleLabels);
    const GraphicsScreen& g = run.console.graphics;
    for (int x = 48; x <= 588; ++x) {
        EXPECT_TRUE(pixelAt(g, x, 8) && pixelAt(g, x, 186)) << "x " << x;
    }
    for (int y = 8; y <= 186; ++y) {
        EXPECT_TRUE(pixelAt(g, 48, y) && pixelAt(g, 588, y)) << "y " << y;
    }
    for (const int row : sideTickRows) {
        for (int x = 48; x <= 55; ++x) EXPECT_TRUE(pixelAt(g, x, row)) << x << "," << row;
        for (int x = 581; x <= 588; ++x) EXPECT_TRUE(pixelAt(g, x, row)) << x << "," << row;
        if (row != 8) {
            EXPECT_FALSE(pixelAt(g, 56, row)) << row;
            EXPECT_FALSE(pixelAt(g, 580, row)) << row;
        }
    }
    // Between the side ticks only the edges are lit: the rows are as rounded.
    for (int y = 9; y < 186; ++y) {
        bool isTickRow = false;
        for (const int row : sideTickRows) isTickRow = isTickRow || row == y;
        if (!isTickRow) {
            EXPECT_FALSE(pixelAt(g, 50, y) || pixelAt(g, 585, y)) << "y " << y;
        }
    }
    for (const int column : bottomTickColumns) {
        for (int y = 184; y <= 186; ++y) EXPECT_TRUE(pixelAt(g, column, y)) << column << "," << y;
        if (column != 48) {
            EXPECT_FALSE(pixelAt(g, column, 181)) << column;  // 48 is the left edge
        }
        EXPECT_FALSE(pixelAt(g, column + 1, 185)) << column;
        // Rows 182 and 183 lie in the cells of the quit hint for x 264, 318, 372.
        if (column < 232 || column > 375) {
            EXPECT_TRUE(pixelAt(g, column, 182) && pixelAt(g, column, 183)) << column;
        }
    }
}

TEST(FrameTest, TextsCaptionsAndNumbersStandInTheirCells) {
    PlotConsole run;
    drawFrame(run.console, plotRectangle, exampleLabels);
    const GraphicsScreen& g = run.console.graphics;
    struct Text {
        int row, column;
        const char* text;
    };
    const Text texts[] = {
        {25, 30, "Frequency"},
        {23, 30, "Press Q/ q to exit"},
        {25, 4, " 10 "},
        {25, 70, " 10000 "},
        {2, 1, " 0 "},
        {24, 1, "-40 "},
        {1, 15, "Amplitude (Solid) & Phase (Dashed) vs Frequency"},
        {2, 76, "+180"},
        {24, 76, "-180"},
    };
    for (const Text& t : texts) EXPECT_TRUE(cellsShow(g, t.row, t.column, t.text)) << t.text;
    // One character a row from row 7 down; blanks are rows left empty.
    const std::string phase = "PHASE | DEG.";
    for (int row = 7; row <= 18; ++row) {
        EXPECT_TRUE(cellsShow(g, row, 77, phase.substr(static_cast<std::size_t>(row - 7), 1))) << "phase row " << row;
    }
    const std::string amplitude = "MAGNITUDE  dB.";
    for (int row = 7; row <= 20; ++row) {
        EXPECT_TRUE(cellsShow(g, row, 3, amplitude.substr(static_cast<std::size_t>(row - 7), 1)))
            << "amplitude row " << row;
    }
}

TEST(FrameTest, TheQuitHintReplacesTheTopOfThreeBottomTicks) {
    PlotConsole run;
    drawFrame(run.console, plotRectangle, exampleLabels);
    const GraphicsScreen& g = run.console.graphics;
    // Its cells hold nothing but their glyphs, tick pixels gone.
    EXPECT_TRUE(cellsShow(g, 23, 30, "Press Q/ q to exit"));
    for (const int column : {264, 318, 372}) {
        for (int y = 184; y <= 186; ++y) EXPECT_TRUE(pixelAt(g, column, y)) << column << "," << y;
    }
}

TEST(FrameTest, LongAmplitudesAtColumnOneClearTheFrameUnderTheirCells) {
    PlotConsole run;
    // "-20.25 " and "-123.4 " reach column 7, which starts at pixel 48; their
    // blank clears the corner and the edges there.
    ASSERT_EQ(formatNumber(-20.25f).size() + 1, 7u);
    drawFrame(run.console, plotRectangle, AxisLabels{10, 10000, -20.25f, -123.4f});
    const GraphicsScreen& g = run.console.graphics;
    EXPECT_TRUE(cellsShow(g, 2, 1, "-20.25 "));
    EXPECT_TRUE(cellsShow(g, 24, 1, "-123.4 "));
    EXPECT_FALSE(pixelAt(g, 48, 8));
    EXPECT_FALSE(pixelAt(g, 55, 8));
    EXPECT_FALSE(pixelAt(g, 48, 15));
    EXPECT_TRUE(pixelAt(g, 56, 8));
    EXPECT_TRUE(pixelAt(g, 48, 16));
    EXPECT_FALSE(pixelAt(g, 48, 186));
    EXPECT_FALSE(pixelAt(g, 48, 184));
    EXPECT_TRUE(pixelAt(g, 48, 183));  // the tick at x 48 above the cell stays
    EXPECT_TRUE(pixelAt(g, 56, 186));
}

TEST(FrameTest, AHighFrequencyOfTwelveCellsScrollsTheFrameUpOneTextRow) {
    PlotConsole run;
    ASSERT_EQ(formatNumber(12345000.0f).size() + 1, 12u);
    drawFrame(run.console, plotRectangle, AxisLabels{10, 12345000.0f, 0, -40});
    const GraphicsScreen& g = run.console.graphics;
    // The box moved from rows 8 and 186 to 0 and 178 (the title, written
    // later, covers the top edge from column 15 to 61).
    EXPECT_TRUE(pixelAt(g, 60, 0));
    EXPECT_TRUE(pixelAt(g, 500, 0));
    EXPECT_TRUE(pixelAt(g, 300, 178));
    EXPECT_FALSE(pixelAt(g, 300, 186));
    EXPECT_FALSE(pixelAt(g, 300, 8));
    EXPECT_TRUE(pixelAt(g, 50, 18));  // the side tick of row 26
    EXPECT_TRUE(cellsShow(g, 22, 30, "Press Q/ q to exit"));
    // The number went to row 24 from column 1; the low amplitude overwrote its start.
    EXPECT_TRUE(cellsShow(g, 24, 1, "-40 345E+07 "));
    // Row 25 never moves, and what was written after the scroll is in place.
    EXPECT_TRUE(cellsShow(g, 25, 30, "Frequency"));
    EXPECT_TRUE(cellsShow(g, 25, 4, " 10 "));
    EXPECT_TRUE(cellsShow(g, 2, 76, "+180"));
    EXPECT_TRUE(cellsShow(g, 24, 76, "-180"));

    // Eleven cells still fit in columns 70 to 80: nothing moves.
    PlotConsole fits;
    ASSERT_EQ(formatNumber(12340000.0f).size() + 1, 11u);
    drawFrame(fits.console, plotRectangle, AxisLabels{10, 12340000.0f, 0, -40});
    EXPECT_TRUE(cellsShow(fits.console.graphics, 25, 70, " 1.234E+07 "));
    EXPECT_TRUE(pixelAt(fits.console.graphics, 300, 186));
}

}  // namespace
}  // namespace bodeplot
