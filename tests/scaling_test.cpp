/*
 * Runs scaleToPlot on small tables of points and checks what it leaves behind: coordinates in
 * place of the point values, the extremes as axis labels, and the plot rectangle as limits. Each
 * test builds a Scaling, which holds the console, record, limits and labels of one run, calls run
 * and reads the results from its fields. Two kinds of input end the run instead: a frequency of
 * zero or less on a logarithmic axis stops with a console message and RunEnded, and a zero span of
 * frequency or amplitude leaves as a FatalError.
 */
#include "plotter/scaling.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console_checks.h"
#include "core/run_end.h"
#include "platform/headless/headless_display.h"
#include "response_points.h"
#include "screen/text_screen.h"

namespace bodeplot {
namespace {

using testkit::Point;
using testkit::responseOf;

// A console over a display with no keys typed: a report's key wait ends the run.
struct Scaling : testkit::PlotConsole {
    // run overwrites these values with coordinates, so a Scaling serves for one run; a second
    // would scale the coordinates again.
    ResponseData data;
    PlotLimits limits;
    // The extremes in the file's own units, even on a logarithmic axis: 10 and 10000 there, not
    // their logarithms.
    AxisLabels labels;

    Scaling(const std::vector<Point>& points, bool logFrequency) : data(responseOf(points, logFrequency)) {
        console.text.cursor = {19, 1};  // where the run stands after the file name
    }
    void run() { scaleToPlot(console, data, limits, labels); }
};

using testkit::rowText;

void expectPlotRectangle(const PlotLimits& limits) {
    EXPECT_EQ(limits.xMin, plotRectangle.xMin);
    EXPECT_EQ(limits.xMax, plotRectangle.xMax);
    EXPECT_EQ(limits.yMin, plotRectangle.yMin);
    EXPECT_EQ(limits.yMax, plotRectangle.yMax);
}

constexpr float tiniest = std::numeric_limits<float>::denorm_min();

// The rectangle is 540 by 178 with its corner at 48, 8, and y grows downwards. Linear x is 48 +
// 540 x (f - low) / (high - low): 100 between 10 and 1000 gives 97.09. Amplitude y is 8 + 178 x
// (high - a) / (high - low): -3 between 0 and -40 gives 21.35. Phase y is 97 - 178 x phase / 360,
// whatever phases the file holds: -5 gives 99.47.
TEST(ScalingTest, MapsPointsIntoThePlotRectangle) {
    struct Case {
        const char* name;
        bool logFrequency;
        std::vector<Point> points;
        std::vector<Point> mapped;  // x, amplitude y, phase y; the nearest floats to the exact values
        AxisLabels labels;          // low and high frequency, high and low amplitude
    };
    // On the logarithmic axis each tenfold step from 10 to 10000 takes a third of the width, 180.
    // The linear FLT_MAX case has a span of twice FLT_MAX, more than a float holds, so it passes
    // only if that difference is not formed as a float.
    const Case cases[] = {
        {"example file, logarithmic axis",
         true,
         {{10, 0, -5}, {100, -3, -45}, {1000, -20, -90}, {10000, -40, -135}},
         {{48, 8, 99.4722222f}, {228, 21.35f, 119.25f}, {408, 97, 141.5f}, {588, 186, 163.75f}},
         {10, 10000, 0, -40}},
        {"linear axis",
         false,
         {{10, 0, 180}, {100, -3, 90}, {1000, -40, 0}},
         {{48, 8, 8}, {97.0909091f, 21.35f, 52.5f}, {588, 186, 97}},
         {10, 1000, 0, -40}},
        {"phase scale fixed at -180 to 180, wider phases outside it",
         false,
         {{1, 1, -90}, {2, 2, -180}, {3, 3, 360}, {5, 5, -360}},
         {{48, 186, 141.5f}, {183, 141.5f, 186}, {318, 97, -81}, {588, 8, 275}},
         {1, 5, 5, 1}},
        {"points out of frequency order",
         false,
         {{1000, -20, 0}, {10, 0, 0}, {100, -3, 0}},
         {{588, 186, 97}, {48, 8, 97}, {97.0909091f, 34.7f, 97}},
         {10, 1000, 0, -20}},
        {"zero and negative frequencies on a linear axis",
         false,
         {{0, 1, 0}, {-10, 2, 0}, {10, 3, 0}},
         {{318, 186, 97}, {48, 97, 97}, {588, 8, 97}},
         {-10, 10, 3, 1}},
        {"spans of the whole single-precision range",
         false,
         {{-FLT_MAX, FLT_MAX, 0}, {0, 0, 0}, {FLT_MAX, -FLT_MAX, 0}},
         {{48, 8, 97}, {318, 97, 97}, {588, 186, 97}},
         {-FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX}},
        {"spans of one subnormal step",
         false,
         {{0, tiniest, 0}, {tiniest, 0, 0}},
         {{48, 8, 97}, {588, 186, 97}},
         {0, tiniest, tiniest, 0}},
        {"logarithmic axis over the whole positive range",
         true,
         {{FLT_MAX, 1, 0}, {tiniest, 2, 0}},
         {{588, 186, 97}, {48, 8, 97}},
         {tiniest, FLT_MAX, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scaling scaling(c.points, c.logFrequency);
        scaling.run();
        // The record counts points from 1, the table from 0. Plain equality is meant: the table
        // holds the floats nearest to the exact results, so an error of one unit in the last place
        // fails.
        for (std::size_t i = 1; i <= c.mapped.size(); ++i) {
            EXPECT_EQ(scaling.data.frequency[i], c.mapped[i - 1].frequency) << "point " << i;
            EXPECT_EQ(scaling.data.amplitude[i], c.mapped[i - 1].amplitude) << "point " << i;
            EXPECT_EQ(scaling.data.phase[i], c.mapped[i - 1].phase) << "point " << i;
        }
        EXPECT_EQ(scaling.labels.lowFrequency, c.labels.lowFrequency);
        EXPECT_EQ(scaling.labels.highFrequency, c.labels.highFrequency);
        EXPECT_EQ(scaling.labels.highAmplitude, c.labels.highAmplitude);
        EXPECT_EQ(scaling.labels.lowAmplitude, c.labels.lowAmplitude);
        expectPlotRectangle(scaling.limits);
        EXPECT_EQ(rowText(scaling.console.text, 19), "") << "scaling writes nothing";
    }
}

// A phase far outside the scale lands far outside the rectangle, still finite.
TEST(ScalingTest, PhasesAtTheEndsOfTheRangeStayFinite) {
    Scaling scaling({{1, 1, FLT_MAX}, {2, 2, -FLT_MAX}}, false);
    scaling.run();
    // The offset 97 is far below one float step at this size and drops out. Dividing by 360 first
    // keeps the expected value finite, where FLT_MAX * 178 would overflow.
    EXPECT_FLOAT_EQ(scaling.data.phase[1], -FLT_MAX / 360 * 178);
    EXPECT_FLOAT_EQ(scaling.data.phase[2], FLT_MAX / 360 * 178);
}

TEST(ScalingTest, PhaseTakesNoPartInTheExtremes) {
    const std::vector<Point> example{{10, 0, -5}, {100, -3, -45}, {1000, -20, -90}, {10000, -40, -135}};
    std::vector<Point> wild = example;
    wild[1].phase = 1000;
    Scaling plain(example, true);
    Scaling changed(wild, true);
    plain.run();
    changed.run();
    for (std::size_t i = 1; i <= example.size(); ++i) {
        EXPECT_EQ(changed.data.frequency[i], plain.data.frequency[i]);
        EXPECT_EQ(changed.data.amplitude[i], plain.data.amplitude[i]);
        if (i != 2) {
            EXPECT_EQ(changed.data.phase[i], plain.data.phase[i]);
        }
    }
    // 97 - 178 x 1000 / 360 = -397.44, above the rectangle's top edge at 8.
    EXPECT_EQ(changed.data.phase[2], -397.444444f);
    EXPECT_EQ(changed.labels.lowFrequency, plain.labels.lowFrequency);
    EXPECT_EQ(changed.labels.highFrequency, plain.labels.highFrequency);
    EXPECT_EQ(changed.labels.highAmplitude, plain.labels.highAmplitude);
    EXPECT_EQ(changed.labels.lowAmplitude, plain.labels.lowAmplitude);
}

// Equal values replace the extreme found so far: of +0 and -0 the later one
// is kept, which only the sign of the label shows.
TEST(ScalingTest, LaterOfEqualExtremesIsKept) {
    // The low frequency meets -0 and then +0, the high amplitude +0 and then -0, so the signs
    // expected below are opposite. The third point supplies spans other than zero.
    Scaling scaling({{-0.0f, 0.0f, 0}, {0.0f, -0.0f, 0}, {5, -1, 0}}, false);
    scaling.run();
    EXPECT_FALSE(std::signbit(scaling.labels.lowFrequency));
    EXPECT_TRUE(std::signbit(scaling.labels.highAmplitude));
}

TEST(ScalingTest, NoPointsGiveZeroLabelsAndThePlotRectangle) {
    Scaling scaling({}, false);
    // Values other than zero, so that the zeros below must have been written by the run.
    scaling.labels = AxisLabels{1, 2, 3, 4};
    scaling.run();
    EXPECT_EQ(scaling.labels.lowFrequency, 0.0f);
    EXPECT_EQ(scaling.labels.highFrequency, 0.0f);
    EXPECT_EQ(scaling.labels.highAmplitude, 0.0f);
    EXPECT_EQ(scaling.labels.lowAmplitude, 0.0f);
    expectPlotRectangle(scaling.limits);
    EXPECT_EQ(scaling.data.frequency.size(), 1u);
}

TEST(ScalingTest, NonPositiveFrequencyOnALogarithmicAxisStops) {
    struct File {
        std::vector<Point> points;
        float lowFrequency;
    };
    // The bad frequency stands in the middle, at the end and at the start, so the stop cannot hang
    // on the first point alone. -0 counts as zero and stops too.
    const File files[] = {
        {{{10, 0, 0}, {0, -3, 0}, {1000, -20, 0}}, 0},
        {{{10, 0, 0}, {100, -3, 0}, {-5, -20, 0}}, -5},
        {{{-0.0f, 0, 0}, {100, -3, 0}}, 0},
        {{{-FLT_MAX, 0, 0}, {tiniest, -3, 0}}, -FLT_MAX},
    };
    for (const File& file : files) {
        const std::vector<Point>& points = file.points;
        Scaling stopped(points, true);
        EXPECT_THROW(stopped.run(), RunEnded);
        const TextScreen& text = stopped.console.text;
        EXPECT_EQ(rowText(text, 19), "Error !!! Frequency must be greater than Zero!");
        EXPECT_EQ(rowText(text, 20), "");
        EXPECT_EQ(rowText(text, 21), "");
        EXPECT_EQ(rowText(text, 22), "STOP in module KAVRIN   at address 0000:0000");
        EXPECT_EQ(rowText(text, 23), "");
        EXPECT_EQ(rowText(text, 24), "Hit any key to return to system");
        EXPECT_FALSE(stopped.console.graphicsShowing);
        // The labels are kept first; nothing is mapped.
        EXPECT_EQ(stopped.labels.lowFrequency, file.lowFrequency);
        for (std::size_t i = 1; i <= points.size(); ++i) {
            EXPECT_EQ(stopped.data.frequency[i], points[i - 1].frequency);
            EXPECT_EQ(stopped.data.amplitude[i], points[i - 1].amplitude);
        }

        // The same points scale without a message on a linear axis, so the stop depends on the
        // axis and not on the points alone.
        Scaling linear(points, false);
        EXPECT_NO_THROW(linear.run());
        EXPECT_EQ(rowText(linear.console.text, 19), "");
    }
}

TEST(ScalingTest, ZeroSpanEndsTheRunWithOverflowAtPointOne) {
    const float large = 1e30f;
    // Neighbouring floats near 1e30 differ by about 7.6e-8 of their size, so their logarithms,
    // near 69, differ by about 7.6e-8. Floats near 69 lie about 7.6e-6 apart, and both logarithms
    // round to the same one.
    const float nextLarge = std::nextafter(large, FLT_MAX);
    // Two different frequencies whose logarithms are one float.
    ASSERT_NE(large, nextLarge);
    ASSERT_EQ(static_cast<float>(std::log(static_cast<long double>(large))),
              static_cast<float>(std::log(static_cast<long double>(nextLarge))));
    struct Case {
        const char* name;
        bool logFrequency;
        std::vector<Point> points;
    };
    const Case cases[] = {
        {"one point", false, {{10, 0, 0}}},
        {"one point, logarithmic axis", true, {{10, 0, 0}}},
        {"one frequency", false, {{10, 0, 0}, {10, -3, 0}, {10, -6, 0}}},
        {"one amplitude", false, {{10, -3, 0}, {100, -3, 0}}},
        {"one amplitude, logarithmic axis", true, {{10, -3, 0}, {100, -3, 0}}},
        {"frequencies one logarithm apart", true, {{large, 0, 0}, {nextLarge, -3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scaling scaling(c.points, c.logFrequency);
        try {
            scaling.run();
            ADD_FAILURE() << "scaled without a fault";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.message, "Overflow");
        }
        // The fault comes while point 1 is scaled, so point 2 must still hold the file's
        // frequency; the one-point cases have no such slot.
        if (c.points.size() > 1) {
            EXPECT_EQ(scaling.data.frequency[2], c.points[1].frequency) << "point 2 is never reached";
        }
        EXPECT_EQ(rowText(scaling.console.text, 19), "");
        EXPECT_FALSE(scaling.console.graphicsShowing);
    }
}

}  // namespace
}  // namespace bodeplot
