#include "plotter/curves.h"

#include <gtest/gtest.h>

#include <vector>

#include "picture_checks.h"
#include "platform/headless/headless_display.h"
#include "plotter/frame.h"

namespace bodeplot {
namespace {

using testkit::addedPixels;
using testkit::PixelSet;
using testkit::PlotConsole;

constexpr AxisLabels exampleLabels{10, 10000, 0, -40};

// Points at indices 1.., index 0 holding no point.
ResponseData plotted(std::vector<float> x, std::vector<float> amplitude, std::vector<float> phase) {
    ResponseData data;
    data.pointCount = static_cast<std::int16_t>(x.size());
    x.insert(x.begin(), 0.0f);
    amplitude.insert(amplitude.begin(), 0.0f);
    phase.insert(phase.begin(), 0.0f);
    data.frequency = std::move(x);
    data.amplitude = std::move(amplitude);
    data.phase = std::move(phase);
    return data;
}

// The example file once scaled.
ResponseData exampleData() {
    return plotted({48, 228, 408, 588}, {8, 21.35f, 97, 186}, {99.47222f, 119.25f, 141.5f, 163.75f});
}

// The pixels the curves add to the frame.
PixelSet curvePixels(const ResponseData& data) {
    PlotConsole run;
    drawFrame(run.console, plotRectangle, exampleLabels);
    const GraphicsScreen frame = run.console.graphics;
    drawCurves(run.console, data);
    return addedPixels(frame, run.console.graphics);
}

bool has(const PixelSet& pixels, int x, int y) { return pixels.count({x, y}) == 1; }

TEST(CurvesTest, TheExampleCurvesRunBetweenTheirRoundedEndPoints) {
    PlotConsole run;
    drawFrame(run.console, plotRectangle, exampleLabels);
    drawCurves(run.console, exampleData());
    const GraphicsScreen& g = run.console.graphics;
    // Amplitude, solid: every end point lit (rows 8, 21, 97, 186).
    EXPECT_TRUE(pixelAt(g, 48, 8));
    EXPECT_TRUE(pixelAt(g, 228, 21));
    EXPECT_TRUE(pixelAt(g, 408, 97));
    EXPECT_TRUE(pixelAt(g, 588, 186));
    // Halfway along the first segment the offset 6.5 rounds up: row 15.
    EXPECT_TRUE(pixelAt(g, 138, 15));
    EXPECT_FALSE(pixelAt(g, 138, 14));
}

TEST(CurvesTest, EveryPhaseSegmentStartsTheDashesAtItsLeftEnd) {
    // Each phase segment is 181 pixels along x: from rows 99, 119, 142 and 164,
    // dashes at pixels 8 to 11, 24 to 27, ..., 168 to 171 of each segment.
    const PixelSet added =
        curvePixels(plotted({48, 228, 408, 588}, {30, 30, 30, 30}, {99.47222f, 119.25f, 141.5f, 163.75f}));
    struct Dash {
        int x, y;  // a pixel lit
    };
    // Segment 1 from (48, 99) to (228, 119): pixel k at row 99 + floor((80 k + 540) / 720).
    for (const Dash d : {Dash{56, 100}, Dash{59, 100}, Dash{216, 118}, Dash{219, 118}}) {
        EXPECT_TRUE(has(added, d.x, d.y)) << d.x << "," << d.y;
    }
    // Segment 2 from (228, 119) to (408, 142): 23 rows, floor((92 k + 540) / 720).
    for (const Dash d : {Dash{236, 120}, Dash{239, 121}, Dash{396, 141}, Dash{399, 141}}) {
        EXPECT_TRUE(has(added, d.x, d.y)) << d.x << "," << d.y;
    }
    // Segment 3 from (408, 142) to (588, 164): 22 rows.
    for (const Dash d : {Dash{416, 143}, Dash{419, 144}, Dash{576, 163}, Dash{579, 163}}) {
        EXPECT_TRUE(has(added, d.x, d.y)) << d.x << "," << d.y;
    }
    // The first eight pixels of every segment stay dark, and so do its ends.
    for (const int left : {48, 228, 408}) {
        for (int x = left; x < left + 8; ++x) {
            for (int y = 90; y <= 170; ++y) EXPECT_FALSE(has(added, x, y)) << x << "," << y;
        }
    }
    EXPECT_FALSE(has(added, 228, 119));
    EXPECT_FALSE(has(added, 408, 142));
    // Four dashes of four pixels, eleven times in each of three segments, and
    // the solid line across (its ends are on the frame).
    EXPECT_EQ(added.size(), 3u * 11u * 4u + 539u);
}

TEST(CurvesTest, TwoPointsMakeOneSegmentOfEachAndFewerNone) {
    const PixelSet one = curvePixels(plotted({48, 588}, {100, 100}, {60, 60}));
    PixelSet expected;
    for (int x = 49; x <= 587; ++x) expected.insert({x, 100});
    for (int x = 48; x <= 588; ++x) {
        if ((x - 48) % 16 >= 8 && (x - 48) % 16 <= 11) expected.insert({x, 60});
    }
    EXPECT_EQ(one, expected);
    EXPECT_TRUE(curvePixels(plotted({300}, {100}, {60})).empty());
    EXPECT_TRUE(curvePixels(plotted({}, {}, {})).empty());
}

TEST(CurvesTest, PointsAreJoinedInFileOrderAndTheCurvesCoverTheText) {
    // Along row 180, through the quit hint's cells (row 23, pixel columns 232
    // to 375), and then back up to the middle: not sorted by frequency.
    PlotConsole run;
    drawFrame(run.console, plotRectangle, exampleLabels);
    drawCurves(run.console, plotted({100, 500, 300}, {180, 180, 50}, {20, 20, 20}));
    const GraphicsScreen& g = run.console.graphics;
    for (int x = 100; x <= 500; ++x) EXPECT_TRUE(pixelAt(g, x, 180)) << x;
    EXPECT_FALSE(pixelAt(g, 99, 180));
    EXPECT_FALSE(pixelAt(g, 501, 180));
    EXPECT_TRUE(pixelAt(g, 400, 115));
    EXPECT_FALSE(pixelAt(g, 200, 115));
}

TEST(CurvesTest, APhaseFarBeyondTheScaleIsCutAtTheFrame) {
    // A phase of 1E30 degrees at point 3, of -1E30 at point 4.
    const PixelSet added = curvePixels(
        plotted({48, 228, 408, 588}, {30, 30, 30, 30}, {99.47222f, 119.25f, -4.9444444e29f, 4.9444444e29f}));
    for (const auto& [x, y] : added) {
        EXPECT_TRUE(x >= 48 && x <= 588 && y >= 8 && y <= 186) << x << "," << y;
    }
    // Segment 2 runs from (228, 119) straight up to row 8 at x 228; segment 3
    // crosses the whole plot at x 498, halfway.
    EXPECT_TRUE(has(added, 228, 16));
    EXPECT_TRUE(has(added, 498, 16));
    EXPECT_TRUE(has(added, 498, 178));
}

}  // namespace
}  // namespace bodeplot
