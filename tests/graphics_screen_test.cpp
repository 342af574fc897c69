#include "screen/graphics_screen.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "picture_checks.h"
#include "screen/axis_mapping.h"
#include "screen/line_clip.h"
#include "screen/number_form.h"

namespace bodeplot {
namespace {

using testkit::cellsShow;
using testkit::litPixels;
using testkit::PixelSet;
using testkit::pixelWindowScreen;

// Both ends are included, as they are in a drawn line: 108 to 111 gives four pixels. With fromX
// greater than toX the set is empty.
PixelSet rowOfPixels(int fromX, int toX, int y) {
    PixelSet pixels;
    for (int x = fromX; x <= toX; ++x) pixels.insert({x, y});
    return pixels;
}

PixelSet columnOfPixels(int x, int fromY, int toY) {
    PixelSet pixels;
    for (int y = fromY; y <= toY; ++y) pixels.insert({x, y});
    return pixels;
}

// What the dashed style lights on a vertical line traced from row fromY to row toY.
PixelSet dashedColumn(int x, int fromY, int toY) {
    // Position k counts from fromY towards toY, so swapping the two rows changes which pixels are
    // expected. From 186 up to 8, k runs from 0 to 178 and the first dash covers rows 178 to 175.
    PixelSet pixels;
    const int step = toY > fromY ? 1 : -1;
    for (int k = 0; k <= (toY - fromY) * step; ++k) {
        if (k % 16 >= 8 && k % 16 <= 11) pixels.insert({x, fromY + step * k});
    }
    return pixels;
}

// Takes a fresh screen for each call, so results of two calls can be compared as sets. World
// coordinates equal pixel coordinates here, and whatever falls outside x 48 to 588 or y 8 to 186
// is missing from the result.
PixelSet lineAlone(float x1, float y1, float x2, float y2, LineStyle style = solidLine) {
    GraphicsScreen g = pixelWindowScreen(48, 8, 588, 186);
    drawLine(g, x1, y1, x2, y2, defaultColour, style);
    return litPixels(g);
}

// A template because the clipper takes both mapped points, as they come from the window, and whole
// pixel points. An empty result means that no part of the line is in view.
template <class Point>
std::optional<ClippedLine> clipped(const PixelBounds& view, Point first, Point second) {
    ClippedLine line{};
    if (!clipLine(view, first, second, line)) return std::nullopt;
    return line;
}

// A call that returns normally reaches ADD_FAILURE, so silent acceptance fails the test too. An
// exception of another type is not caught here and fails the test through the framework.
void expectIllegal(const std::function<void()>& call, const char* what) {
    try {
        call();
        ADD_FAILURE() << what << " was accepted";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Illegal function call") << what;
    }
}

TEST(GraphicsScreenTest, ModeClearsEverythingAndResetsViewportWindowAndCursor) {
    // Everything the mode must reset is first moved away from its initial value; otherwise the
    // checks below would pass even if nothing were reset.
    GraphicsScreen g = pixelWindowScreen(48, 8, 588, 186);
    drawLine(g, 48, 8, 588, 186);
    g.cursor = TextCursor{12, 40};
    setGraphicsMode(g);
    EXPECT_TRUE(litPixels(g).empty());
    EXPECT_EQ(g.viewLeft, 0);
    EXPECT_EQ(g.viewTop, 0);
    EXPECT_EQ(g.viewRight, 639);
    EXPECT_EQ(g.viewBottom, 199);
    EXPECT_FALSE(g.windowSet);
    EXPECT_EQ(g.cursor.row, 1);
    EXPECT_EQ(g.cursor.column, 1);
}

TEST(GraphicsScreenTest, InvalidArgumentsAndDrawingBeforeTheModeAreIllegal) {
    GraphicsScreen fresh;
    expectIllegal([&] { setViewport(fresh, 0, 0, 10, 10); }, "viewport before the mode");
    expectIllegal([&] { setWindow(fresh, 0, 0, 10, 10); }, "window before the mode");
    expectIllegal([&] { drawLine(fresh, 0, 0, 10, 10); }, "line before the mode");
    expectIllegal([&] { drawBox(fresh, 0, 0, 10, 10); }, "box before the mode");

    GraphicsScreen g;
    setGraphicsMode(g);
    // Corners may come in either order but may not share a coordinate: the scale is a quotient of
    // the viewport's and the window's extents, and a zero extent leaves nothing to map.
    expectIllegal([&] { setViewport(g, 5, 0, 5, 10); }, "viewport x1 = x2");
    expectIllegal([&] { setViewport(g, 0, 5, 10, 5); }, "viewport y1 = y2");
    expectIllegal([&] { setViewport(g, -1, 0, 10, 10); }, "viewport x -1");
    expectIllegal([&] { setViewport(g, 0, 0, 640, 10); }, "viewport x 640");
    expectIllegal([&] { setViewport(g, 0, -1, 10, 10); }, "viewport y -1");
    expectIllegal([&] { setViewport(g, 0, 0, 10, 200); }, "viewport y 200");
    expectIllegal([&] { setWindow(g, 3.5f, 0, 3.5f, 1); }, "window x1 = x2");
    expectIllegal([&] { setWindow(g, 0, -2, 1, -2); }, "window y1 = y2");
    // Text positions count from 1, unlike pixels: rows 1 to 25 and columns 1 to 80.
    expectIllegal([&] { locateCursor(g, 0, 1); }, "row 0");
    expectIllegal([&] { locateCursor(g, 26, 1); }, "row 26");
    expectIllegal([&] { locateCursor(g, 1, 0); }, "column 0");
    expectIllegal([&] { locateCursor(g, 1, 81); }, "column 81");

    // The extremes themselves are fine, and colours never fail.
    setViewport(g, 639, 199, 0, 0);
    locateCursor(g, 25, 80);
    setWindow(g, 0, 0, 639, 199);
    drawLine(g, 0, 0, 1, 0, 12345);
    EXPECT_EQ(g.cursor.row, 25);
    EXPECT_EQ(g.cursor.column, 80);
}

TEST(GraphicsScreenTest, AScaleTooLargeForSinglePrecisionOverflows) {
    GraphicsScreen g;
    setGraphicsMode(g);
    try {
        // The two x limits differ, so this is no illegal call, but the full viewport's 639 / 1e-40
        // is about 6.4e42, beyond the largest float of about 3.4e38. The error must come from
        // setting the window, before anything is drawn.
        setWindow(g, 0, 0, 1e-40f, 1);
        ADD_FAILURE() << "accepted";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Overflow");
    }
}

TEST(GraphicsScreenTest, ViewportAndWindowOrderTheirCorners) {
    GraphicsScreen g;
    setGraphicsMode(g);
    setViewport(g, 100, 50, 0, 0);
    setWindow(g, 10, 10, 0, 0);
    EXPECT_EQ(g.viewLeft, 0);
    EXPECT_EQ(g.viewTop, 0);
    EXPECT_EQ(g.viewRight, 100);
    EXPECT_EQ(g.viewBottom, 50);
    EXPECT_EQ(g.worldXMin, 0.0f);
    EXPECT_EQ(g.worldYMax, 10.0f);
    // The scale divides the distance between the edge pixels, not their number: 100 / 10 across
    // and 50 / 10 down.
    EXPECT_EQ(g.scaleX, 10.0f);
    EXPECT_EQ(g.scaleY, 5.0f);
    // World (2.5, 2.5): x 25, y 12.5, whose tie goes to the even row 12.
    drawLine(g, 2.5f, 2.5f, 2.5f, 2.5f);
    EXPECT_EQ(litPixels(g), (PixelSet{{25, 12}}));
}

TEST(GraphicsScreenTest, WorldCoordinatesRoundToTheNearestPixelTiesToEven) {
    struct Case {
        float x, y;
        int pixelX, pixelY;
    };
    const Case cases[] = {
        {54.75f, 181.55f, 55, 182},   {580.5f, 100.0f, 580, 100}, {581.5f, 100.0f, 582, 100},
        {100.0f, 99.47222f, 100, 99}, {100.0f, 141.5f, 100, 142}, {100.0f, 163.75f, 100, 164},
        {100.0f, 21.35f, 100, 21},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineAlone(c.x, c.y, c.x, c.y), (PixelSet{{c.pixelX, c.pixelY}})) << c.x << ", " << c.y;
    }
}

TEST(GraphicsScreenTest, TheQuickUnitScaleMappingAgreesWithTheExtendedRule) {
    std::mt19937 random(20240501);
    std::vector<float> values;
    for (int k = -600; k <= 600; ++k) {
        const float half = static_cast<float>(k) + 0.5f;
        values.insert(values.end(), {half, std::nextafter(half, 1e30f), std::nextafter(half, -1e30f),
                                     static_cast<float>(k), 8388607.5f, -8388607.5f, 16777215.0f});
    }
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        const float v = std::bit_cast<float>(bits(random));
        if (std::fabs(v) < 0x1p25f) values.push_back(v);
    }
    int quick = 0;
    for (const float origin : {0.0f, 48.0f, 47.0f, -1.0f, 186.0f, 16777215.0f, -16777215.0f}) {
        const AxisMapping m = axisMapping(origin, 1.0f, 48);
        ASSERT_TRUE(m.unitScale) << origin;
        for (const float v : values) {
            std::int64_t pixel = 0;
            if (!mapQuickly(v, m, pixel)) continue;
            ++quick;
            ASSERT_EQ(static_cast<long double>(pixel), extended::toLongDouble(mapExtended(v, m)))
                << std::hexfloat << v << " from " << origin;
        }
    }
    EXPECT_GT(quick, 500000);
    EXPECT_FALSE(axisMapping(48.5f, 1.0f, 0).unitScale);
    EXPECT_FALSE(axisMapping(48.0f, 1.0000001f, 0).unitScale);
}

TEST(GraphicsScreenTest, LinesStepAlongTheLongerAxisAndRoundTheMinorOffsetUpFromAQuarter) {
    struct Case {
        float x1, y1, x2, y2;
        PixelSet pixels;
    };
    // The offset is measured from the starting end in the line's own direction. From (0,1) to
    // (4,0) it is 0.25 at x 1 and already counts as a full step, up to y 0. The reversed pairs
    // must give the same pixels, so the starting end cannot depend on the order of the points.
    const std::vector<Case> cases = {
        {0, 0, 4, 1, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {0, 1, 4, 0, {{0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
        // 45 degrees and steep lines step along y.
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 1, 4, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {1, 4, 0, 0, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        // 0.25 rounds up, 0.2 does not: offsets along (0,0)-(8,2) and (0,0)-(10,2).
        {0, 0, 8, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}}},
        {0, 0, 10, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}, {10, 2}}},
        {7, 9, 7, 9, {{7, 9}}},
    };
    for (const Case& c : cases) {
        GraphicsScreen g = pixelWindowScreen();
        drawLine(g, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(litPixels(g), c.pixels) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(GraphicsScreenTest, TheDashedStyleStartsAfreshAtTheLeftEndOfEveryLine) {
    // 20 pixels: only the 9th to 12th from the left, whichever way it is drawn.
    EXPECT_EQ(lineAlone(100, 50, 119, 50, dashedLine), rowOfPixels(108, 111, 50));
    EXPECT_EQ(lineAlone(119, 50, 100, 50, dashedLine), rowOfPixels(108, 111, 50));
    // Eight pixels take positions 0 to 7 of the style, which are all dark. The sloped line below
    // also has eight steps along x, and its rows do not count.
    EXPECT_TRUE(lineAlone(100, 50, 107, 50, dashedLine).empty());
    EXPECT_TRUE(lineAlone(100, 50, 107, 53, dashedLine).empty());
    // Each line restarts the pattern: two dashed lines end to end show the
    // same dash twice, not a pattern carried on.
    GraphicsScreen g = pixelWindowScreen(48, 8, 588, 186);
    drawLine(g, 100, 50, 119, 50, defaultColour, dashedLine);
    drawLine(g, 119, 50, 138, 50, defaultColour, dashedLine);
    // The second line starts at x 119, so its dash is at 127 to 130. A pattern carried on would
    // begin there at position 20 and light 123 to 126 instead.
    PixelSet both = rowOfPixels(108, 111, 50);
    both.merge(rowOfPixels(127, 130, 50));
    EXPECT_EQ(litPixels(g), both);
}

// A curve of short lines: each of them starting the pattern afresh, none
// shows; carried on (as --dashes=continuous draws the phase), the curve is
// dashed as one long line is, the point two lines share counting once.
TEST(GraphicsScreenTest, ACurveCarriesTheDashPatternOnFromLineToLine) {
    std::vector<float> x, y;
    for (int k = 0; k <= 10; ++k) {
        x.push_back(static_cast<float>(100 + 3 * k));
        y.push_back(50);
    }
    GraphicsScreen apart = pixelWindowScreen(48, 8, 588, 186);
    drawLinesWith(apart, linePen(apart, defaultColour, dashedLine), x.data(), y.data(), x.size());
    EXPECT_TRUE(litPixels(apart).empty());
    GraphicsScreen carried = pixelWindowScreen(48, 8, 588, 186);
    drawPathWith(carried, linePen(carried, defaultColour, dashedLine), x.data(), y.data(), x.size());
    PixelSet dashes = rowOfPixels(108, 111, 50);
    dashes.merge(rowOfPixels(124, 127, 50));
    EXPECT_EQ(litPixels(carried), dashes);
    EXPECT_EQ(lineAlone(100, 50, 130, 50, dashedLine), dashes);
}

TEST(GraphicsScreenTest, AVerticalLineStartsAtItsSecondPointOnlyWhenThatWasOutside) {
    // 20 pixels from row 100 down to 119, drawn either way.
    EXPECT_EQ(lineAlone(100, 100, 100, 119, dashedLine), columnOfPixels(100, 108, 111));
    // Rows 108 to 111 are positions 8 to 11 counted from row 100 and equally from row 119, so both
    // directions expect the same set.
    EXPECT_EQ(lineAlone(100, 119, 100, 100, dashedLine), columnOfPixels(100, 108, 111));
    // Second point below the viewport: the pattern starts at the cut end, row 186.
    EXPECT_EQ(lineAlone(100, 167, 100, 300, dashedLine), columnOfPixels(100, 175, 178));
    // First point outside: it starts at the first (cut) end all the same.
    EXPECT_EQ(lineAlone(100, 300, 100, 167, dashedLine), columnOfPixels(100, 175, 178));
    // Both outside: the second was outside, so from its cut end on row 8.
    EXPECT_EQ(lineAlone(100, 300, 100, -50, dashedLine), dashedColumn(100, 8, 186));
    // On 179 rows the starting end shows: counted from row 8 the first dash covers rows 16 to 19,
    // counted from row 186 it covers 178 to 175.
    EXPECT_EQ(lineAlone(100, -50, 100, 300, dashedLine), dashedColumn(100, 186, 8));
}

TEST(GraphicsScreenTest, ColourZeroInItsLowByteClearsAndUnsetStyleBitsKeepPixels) {
    GraphicsScreen g = pixelWindowScreen();
    drawLine(g, 0, 10, 19, 10);
    drawLine(g, 0, 10, 19, 10, 0, dashedLine);
    // The style selects which pixels are touched and the colour what happens to them: positions 8
    // to 11 are cleared, the dark positions leave the line as it was.
    PixelSet kept = rowOfPixels(0, 7, 10);
    kept.merge(rowOfPixels(12, 19, 10));
    EXPECT_EQ(litPixels(g), kept);
    // 0x100 is not zero, but its low byte is, so it clears like colour 0.
    drawLine(g, 0, 10, 19, 10, 0x100);
    EXPECT_TRUE(litPixels(g).empty());
    drawLine(g, 0, 10, 3, 10, 3);
    EXPECT_EQ(litPixels(g), rowOfPixels(0, 3, 10));
}

TEST(GraphicsScreenTest, LinesAreClippedToTheViewport) {
    // The cut moves x by H(-10 * 405 / 497) = -8.
    const auto cut = clipped(PixelBounds{48, 8, 588, 186}, MappedPoint{100, 100}, MappedPoint{110, -397});
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->x1, 100);
    EXPECT_EQ(cut->y1, 100);
    EXPECT_EQ(cut->x2, 102);
    EXPECT_EQ(cut->y2, 8);
    EXPECT_TRUE(cut->secondWasOutside);
    // The cut comes before the stepping: the pixels are those of the shortened line to (102, 8),
    // not the visible part of the steeper original.
    const PixelSet drawn = lineAlone(100, 100, 110, -397);
    EXPECT_EQ(drawn, lineAlone(100, 100, 102, 8));
    EXPECT_EQ(drawn.count({102, 8}), 1u);

    // A world y of 0 lies on pixel row 0, above the top row 8: nothing.
    EXPECT_TRUE(lineAlone(588, 0, 48, 0).empty());
    // Both points left of the viewport, or a line passing beside a corner.
    EXPECT_TRUE(lineAlone(10, 20, 40, 180).empty());
    // This line crosses x 48 at y 2, above the viewport, and y 8 at x 42, left of it, so it misses
    // the corner although neither end lies beyond the same single bound throughout.
    EXPECT_TRUE(lineAlone(30, 20, 60, -10).empty());
    // The viewport's own bounds are inside.
    EXPECT_EQ(lineAlone(0, 186, 700, 186), rowOfPixels(48, 588, 186));
}

TEST(GraphicsScreenTest, APointBeyondTwoBoundsIsCutLeftOrRightBeforeTopOrBottom) {
    // Cut at the top first, these would end on (48, 10) and (587, 186).
    const PixelBounds view{48, 8, 588, 186};
    // The left cut gives 24 * 18 / 21 = 20.57, rounded to 21, and y 11 needs no further cut. Top
    // first, x would become 30 + 16 = 46, still outside, and the second cut would end on y 10.
    const auto aboveLeft = clipped(view, PixelPoint{30, -10}, PixelPoint{51, 14});
    EXPECT_EQ(aboveLeft->x1, 48);
    EXPECT_EQ(aboveLeft->y1, 11);  // -10 + H(24 * 18 / 21)
    const auto belowRight = clipped(view, PixelPoint{589, 187}, PixelPoint{560, 169});
    EXPECT_EQ(belowRight->x1, 588);
    EXPECT_EQ(belowRight->y1, 186);  // 187 + H(-18 * -1 / -29)
}

TEST(GraphicsScreenTest, HalvesOfTheCutRoundAwayFromZero) {
    // Against a left bound of 42, (40, 10) to (44, 11) moves y by 1 * 2 / 4 = 0.5,
    // which rounds to 1; (40, 11) to (44, 10) by -0.5, which rounds to -1. The
    // point cut is the outside one, whichever end it is.
    const PixelBounds view{42, 0, 600, 199};
    // Unlike the mapping to pixels, the cut does not send ties to even: that would turn 0.5 into 0
    // and leave y at 10. Rounding halves upwards would fail the next check, where -0.5 must become
    // -1.
    EXPECT_EQ(clipped(view, PixelPoint{40, 10}, PixelPoint{44, 11})->y1, 11);
    EXPECT_EQ(clipped(view, PixelPoint{40, 11}, PixelPoint{44, 10})->y1, 10);
    EXPECT_EQ(clipped(view, PixelPoint{44, 11}, PixelPoint{40, 10})->y2, 11);
    const PixelBounds narrow{0, 0, 42, 199};
    EXPECT_EQ(clipped(narrow, PixelPoint{44, 10}, PixelPoint{40, 11})->y1, 11);  // 1 * -2 / -4 = 0.5 -> 1
    EXPECT_EQ(clipped(narrow, PixelPoint{44, 11}, PixelPoint{40, 10})->y1, 10);  // -1 * -2 / -4 = -0.5 -> -1
}

TEST(GraphicsScreenTest, CoordinatesFarOutsideSixteenBitsStillCutWhereTheLineMeetsTheScreen) {
    // A phase of 1E30 degrees lies at world y 186 - (1E30 * 178 + 32040) / 360.
    const float farAbove = -4.9444444e29f;
    const float farBelow = 4.9444444e29f;
    // Within the screen's height the line moves sideways by far less than a pixel, so the cut end
    // falls back from x 408 to 228 and a vertical column remains.
    EXPECT_EQ(lineAlone(228, 119.25f, 408, farAbove), columnOfPixels(228, 8, 119));
    EXPECT_EQ(lineAlone(408, farAbove, 228, 119.25f), columnOfPixels(228, 8, 119));
    // The two ends are equally far away, so the line crosses the screen halfway between them, at x
    // (228 + 408) / 2 = 318.
    EXPECT_EQ(lineAlone(228, farAbove, 408, farBelow), columnOfPixels(318, 8, 186));
    // Dashed, it starts at its cut second end on row 8.
    EXPECT_EQ(lineAlone(228, 119.25f, 408, farAbove, dashedLine), dashedColumn(228, 8, 119));

    // Slope 1/2 out to 2^101: the same pixels as the same line out to x 2000.
    const float far = 0x1p100f;
    EXPECT_EQ(lineAlone(0, 0, 2 * far, far), lineAlone(0, 0, 2000, 1000));
    EXPECT_EQ(lineAlone(2 * far, far, 0, 0), lineAlone(2000, 1000, 0, 0));
    // At this size a float cannot hold the added 300 or 100, but the slope stays -1, as in the
    // line to (-700, 1100).
    EXPECT_EQ(lineAlone(300, 100, 300 - far, 100 + far), lineAlone(300, 100, -700, 1100));

    // The largest floats draw something or nothing, but only inside the viewport.
    for (const PixelSet& pixels : {lineAlone(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX), lineAlone(300, 100, FLT_MAX, 90),
                                   lineAlone(FLT_MAX, FLT_MAX, -FLT_MAX, FLT_MAX)}) {
        for (const auto& [x, y] : pixels) {
            EXPECT_TRUE(x >= 48 && x <= 588 && y >= 8 && y <= 186) << x << "," << y;
        }
    }
    EXPECT_EQ(lineAlone(300, 100, FLT_MAX, 100), rowOfPixels(300, 588, 100));
}

TEST(GraphicsScreenTest, ABoxOnTheViewportBorderLightsExactlyTheBorder) {
    PixelSet border = rowOfPixels(48, 588, 8);
    border.merge(rowOfPixels(48, 588, 186));
    border.merge(columnOfPixels(48, 8, 186));
    border.merge(columnOfPixels(588, 8, 186));
    // -1 has a low byte of 0xFF, which is not zero, so it lights pixels just as 3 does.
    for (const std::int16_t colour : {std::int16_t{3}, std::int16_t{-1}}) {
        GraphicsScreen g = pixelWindowScreen(48, 8, 588, 186);
        drawBox(g, 48, 186, 588, 8, colour, solidLine);
        EXPECT_EQ(litPixels(g), border) << "colour " << colour;
    }
}

TEST(GraphicsScreenTest, TheBoxStyleRunsOnFromEdgeToEdge) {
    // Corners (0, 5) and (19, 0). Edges, with their positions along the style:
    // (0,0)-(19,0) 0..19, (0,5)-(19,5) 20..39, (19,5)-(19,0) 40..45 from row 5
    // up, (0,5)-(0,0) 46..51. Positions 8..11, 24..27 and 40..43 are lit.
    GraphicsScreen g = pixelWindowScreen();
    drawBox(g, 0, 5, 19, 0, defaultColour, dashedLine);
    PixelSet expected = rowOfPixels(8, 11, 0);
    expected.merge(rowOfPixels(4, 7, 5));
    // Positions 40 to 43 run upwards from row 5 to row 2. The corner (19, 5) belongs to two edges:
    // dark at position 39, it is lit at 40. The last edge, 46 to 51, falls wholly in dark
    // positions.
    expected.merge(columnOfPixels(19, 2, 5));
    EXPECT_EQ(litPixels(g), expected);
}

TEST(GraphicsScreenTest, TextReplacesAllPixelsOfItsCellsFramePixelsIncluded) {
    GraphicsScreen g = pixelWindowScreen(48, 8, 588, 186);
    drawBox(g, 48, 186, 588, 8, 3, solidLine);
    // Fills the whole cell of row 2, column 7, which covers x 48 to 55 and y 8 to 15, so that any
    // pixel the glyph leaves blank must have been cleared by the text.
    for (int y = 8; y <= 15; ++y) drawLine(g, 48, static_cast<float>(y), 55, static_cast<float>(y));
    locateCursor(g, 2, 7);
    writeFitted(g, "-");
    EXPECT_TRUE(cellsShow(g, 2, 7, "-"));
    EXPECT_FALSE(pixelAt(g, 48, 8));
    EXPECT_TRUE(pixelAt(g, 56, 8));
    EXPECT_TRUE(pixelAt(g, 48, 16));
    EXPECT_EQ(g.cursor.row, 2);
    EXPECT_EQ(g.cursor.column, 8);
}

TEST(GraphicsScreenTest, ANumberTooLongForRowTwentyFiveScrollsTheTextAreaFirst) {
    const float fits = 12340000.0f;     // " 1.234E+07" and a blank: 11 cells
    const float tooLong = 12345000.0f;  // " 1.2345E+07" and a blank: 12 cells
    ASSERT_EQ(formatNumber(fits).size(), 10u);
    ASSERT_EQ(formatNumber(tooLong).size(), 11u);

    GraphicsScreen g = pixelWindowScreen();
    drawLine(g, 0, 8, 639, 8);
    drawLine(g, 0, 191, 639, 191);
    drawLine(g, 0, 192, 639, 192);
    locateCursor(g, 25, 70);
    printNumber(g, fits);
    EXPECT_TRUE(cellsShow(g, 25, 70, " 1.234E+07 "));
    EXPECT_TRUE(pixelAt(g, 0, 8));

    locateCursor(g, 25, 70);
    printNumber(g, tooLong);
    EXPECT_TRUE(pixelAt(g, 0, 0));    // row 8 moved up to row 0
    EXPECT_TRUE(pixelAt(g, 0, 183));  // row 191 moved up to row 183
    EXPECT_FALSE(pixelAt(g, 100, 191));
    EXPECT_TRUE(pixelAt(g, 0, 192));  // text row 25 never moves
    EXPECT_TRUE(cellsShow(g, 24, 1, " 1.2345E+07 "));
    EXPECT_TRUE(cellsShow(g, 25, 70, " 1.234E+07 "));
    EXPECT_EQ(g.cursor.row, 24);
    EXPECT_EQ(g.cursor.column, 13);
}

}  // namespace
}  // namespace bodeplot
