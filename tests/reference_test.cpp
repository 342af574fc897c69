/*
 * Checks how a reference response is used: subtracted from a file's points, or laid over the
 * file's plot. The difference tests compare differenceResponse with plain values or with a second
 * calculation made here, then follow the result through scaling, the deviation figures and a whole
 * drawn picture. The overlay tests check that both responses share one scaling, that the reference
 * adds pixels without removing the file's own, and how its line style runs along a path. Scaling
 * replaces a response's values by plot coordinates in place, so the tests take copies or build new
 * responses where they still need the values.
 */
#include "plotter/reference.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/run_end.h"
#include "picture_checks.h"
#include "plotter/figures.h"
#include "plotter/picture_run.h"
#include "plotter/scaling.h"
#include "response_points.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::Point;
using testkit::responseOf;

// The response's arrays count from 1, so the loop runs from 1 up to and including pointCount, and
// point i ends up at i - 1 in the vector.
std::vector<Point> pointsOf(const ResponseData& data) {
    std::vector<Point> points;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(data.pointCount); ++i) {
        points.push_back({data.frequency[i], data.amplitude[i], data.phase[i]});
    }
    return points;
}

// The reference at f, worked out here on its own: the neighbours found by
// a plain search over every pair, the fraction on the axis, the phase step
// the short way.
struct Values {
    // Kept as doubles so that the expected values are rounded to float just once, at the very end.
    double amplitude, phase;
};

// Needs f to lie within the reference's lowest and highest frequency. Outside them one of the two
// neighbours would stay null and be dereferenced below.
Values referenceAt(const std::vector<Point>& reference, float f, bool logFrequency) {
    const auto axis = [&](double v) { return logFrequency ? std::log10(v) : v; };
    for (const Point& p : reference) {
        // A frequency the reference holds gives its own values with no interpolation, so no
        // rounding creeps in; of points with the same frequency the first one counts.
        if (p.frequency == f) return {p.amplitude, p.phase};
    }
    const Point* below = nullptr;
    const Point* above = nullptr;
    for (const Point& p : reference) {
        // Keeps the closest frequency on either side, whatever the order of the points, so the
        // reference need not be sorted.
        if (p.frequency < f && (below == nullptr || p.frequency > below->frequency)) below = &p;
        if (p.frequency > f && (above == nullptr || p.frequency < above->frequency)) above = &p;
    }
    // The fraction is measured on the plot's axis. From 10 to 1000, 100 gives (2 - 1) / (3 - 1) =
    // 0.5 on a logarithmic axis, while on a linear one it takes 505 to reach 0.5.
    const double t = (axis(f) - axis(below->frequency)) / (axis(above->frequency) - axis(below->frequency));
    // The step is brought into -180 to 180 so that the phase turns the short way. From 170 to -170
    // it is -340, which becomes 20, and half way the phase is 180 instead of 0.
    double step = static_cast<double>(above->phase) - below->phase;
    while (step > 180) step -= 360;
    while (step < -180) step += 360;
    return {below->amplitude + t * (static_cast<double>(above->amplitude) - below->amplitude), below->phase + t * step};
}

// The file minus the reference, point by point, as the test works it out.
std::vector<Point> expectedDifference(const std::vector<Point>& file, const std::vector<Point>& reference,
                                      bool logFrequency) {
    std::vector<Point> difference;
    // The range is found by looking at all the points, since the first and last of an unsorted
    // reference need not be its extremes.
    float low = reference.front().frequency, high = low;
    for (const Point& p : reference) {
        low = std::min(low, p.frequency);
        high = std::max(high, p.frequency);
    }
    for (const Point& p : file) {
        // Points at the very ends of the range stay; those beyond it are dropped without changing
        // the order of the rest.
        if (p.frequency < low || p.frequency > high) continue;
        const Values r = referenceAt(reference, p.frequency, logFrequency);
        // Two phases within half a turn can still differ by more than that: 170 - (-100) = 270,
        // which comes back as -90. Exactly 180 and -180 are both left as they are.
        double phase = static_cast<double>(p.phase) - r.phase;
        while (phase > 180) phase -= 360;
        while (phase < -180) phase += 360;
        // The subtraction is done in double and rounded to float here, because the test compares
        // the results for exact equality.
        difference.push_back({p.frequency, static_cast<float>(static_cast<double>(p.amplitude) - r.amplitude),
                              static_cast<float>(phase)});
    }
    return difference;
}

// An empty expected list asks for the values to be worked out by expectedDifference; it does not
// mean that no points are left.
struct DifferenceCase {
    const char* what;
    bool logFrequency;
    std::vector<Point> file;
    std::vector<Point> reference;
    std::vector<Point> expected;  // written out where it is plain; else worked out as above
};

TEST(DifferenceTest, EachPointOfTheFileMinusTheReferenceThere) {
    // In the first case the reference at 100 is -10 dB and -45 degrees, so the file's -12 and -50
    // leave -2 and -5. In the wrapping case the reference at 12.5 is 175 degrees, and -175 - 175 =
    // -350 comes back as 10.
    const std::vector<DifferenceCase> cases = {
        {"log axis: 100 lies half way from 10 to 1000",
         true,
         {{10, 1, 5}, {100, -12, -50}, {1000, -20, -90}},
         {{10, 0, 0}, {1000, -20, -90}},
         {{10, 1, 5}, {100, -2, -5}, {1000, 0, 0}}},
        {"linear axis: 505 lies half way",
         false,
         {{10, 0, 0}, {505, -10, -45}},
         {{10, 0, 0}, {1000, -20, -90}},
         {{10, 0, 0}, {505, 0, 0}}},
        {"log axis, off the middle",
         true,
         {{10, 0, 0}, {300, -7, -60}, {1000, -20, -90}},
         {{10, 0, 0}, {1000, -20, -90}},
         {}},
        {"linear axis, off the middle",
         false,
         {{10, 0, 0}, {300, -7, -60}, {1000, -20, -90}},
         {{10, 0, 0}, {1000, -20, -90}},
         {}},
        {"the reference's phase wraps from 170 to -170: the step goes through 180",
         false,
         {{10, 0, 170}, {15, 0, 180}, {12.5f, 0, -175}, {20, 0, -170}},
         {{10, 0, 170}, {20, 0, -170}},
         {{10, 0, 0}, {15, 0, 0}, {12.5f, 0, 10}, {20, 0, 0}}},
        {"a difference beyond half a turn comes back into -180 to 180",
         false,
         {{10, 0, 170}, {20, 0, -100}},
         {{10, 0, -100}, {20, 0, 170}},
         {{10, 0, -90}, {20, 0, 90}}},
        {"an unsorted reference",
         true,
         {{10, 0, 0}, {30, -3, -20}, {100, -6, -40}, {700, -18, -80}},
         {{1000, -20, -90}, {10, 0, 0}, {100, -3, -45}},
         {}},
        {"a reference narrower than the file: the points outside go, the order stays",
         true,
         {{1, 0, 0}, {1000, -20, -90}, {50, -5, -30}, {10, 0, -1}, {10000, -40, -120}},
         {{10, 0, 0}, {100, -3, -45}, {1000, -20, -90}},
         {}},
        {"a file minus itself is 0 everywhere",
         true,
         {{10, 0.1f, -5}, {100, -3.3f, -45}, {1000, -20.7f, -90}, {10000, -40.1f, -135}},
         {{10, 0.1f, -5}, {100, -3.3f, -45}, {1000, -20.7f, -90}, {10000, -40.1f, -135}},
         {{10, 0, 0}, {100, 0, 0}, {1000, 0, 0}, {10000, 0, 0}}},
    };
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Point> expected =
            c.expected.empty() ? expectedDifference(c.file, c.reference, c.logFrequency) : c.expected;
        // The reference is passed as linear even in the logarithmic cases, so these also show that
        // the file's axis decides how to interpolate.
        const ResponseData difference =
            differenceResponse(responseOf(c.file, c.logFrequency), responseOf(c.reference, false), "ref.dat");
        EXPECT_EQ(difference.logFrequency, c.logFrequency);
        const std::vector<Point> got = pointsOf(difference);
        // Stops here when the counts differ, since the loop below reads both lists with the same
        // index.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].frequency, expected[i].frequency) << i;
            EXPECT_EQ(got[i].amplitude, expected[i].amplitude) << i;
            EXPECT_EQ(got[i].phase, expected[i].phase) << i;
        }
    }
}

TEST(DifferenceTest, FewerThanTwoPointsWithinTheReferenceAreRefused) {
    // Of the first file just 150 lies within 100 to 200, and of the second file nothing does, so
    // one point and none are both refused.
    const ResponseData reference = responseOf({{100, 0, 0}, {200, 0, 0}}, false);
    for (const std::vector<Point>& file :
         {std::vector<Point>{{10, 0, 0}, {150, 0, 0}, {300, 0, 0}}, std::vector<Point>{{10, 0, 0}, {20, 0, 0}}}) {
        try {
            differenceResponse(responseOf(file, false), reference, "golden.dat");
            // Reached when nothing was thrown, which would otherwise let the test pass unnoticed.
            ADD_FAILURE() << "taken";
        } catch (const FatalError& error) {
            EXPECT_EQ(error.message, "fewer than 2 points within golden.dat's frequencies");
        }
    }
    // On a logarithmic axis the reference's frequencies of 0 and below lie on no axis.
    const ResponseData withZero = responseOf({{0, 0, 0}, {100, 0, 0}}, false);
    // With the 0 left out the reference is down to 100 alone, so 50 falls outside and a single
    // point remains. On the linear axis below, the range is 0 to 100 and both points count.
    EXPECT_THROW(differenceResponse(responseOf({{50, 0, 0}, {100, 0, 0}}, true), withZero, "r"), FatalError);
    EXPECT_EQ(differenceResponse(responseOf({{50, 0, 0}, {100, 0, 0}}, false), withZero, "r").pointCount, 2);
}

// A console with no keys typed.
struct Scaled : testkit::PlotConsole {
    // Both are filled in by scaleToPlot; the labels hold the extremes that the tests read back.
    PlotLimits limits;
    AxisLabels labels;
};

TEST(DifferenceTest, OneAmplitudeSpansItsValueLessAndMoreOneDecibel) {
    // Against a reference of 0 dB the difference is 2.5 dB at all three points, a span of zero
    // that could not be scaled by itself.
    const ResponseData file = responseOf({{10, 2.5f, 0}, {100, 2.5f, 10}, {1000, 2.5f, -10}}, true);
    const ResponseData reference = responseOf({{10, 0, 0}, {1000, 0, 0}}, true);
    ResponseData difference = differenceResponse(file, reference, "ref");
    Scaled s;
    ScaleExtras extras;
    extras.spanOneAmplitude = true;
    // The check has to come before the scaling, which overwrites the amplitudes with plot rows.
    EXPECT_NO_THROW(checkScale(s.console, difference, extras));
    scaleToPlot(s.console, difference, s.limits, s.labels, extras);
    EXPECT_EQ(s.labels.highAmplitude, 3.5f);
    EXPECT_EQ(s.labels.lowAmplitude, 1.5f);
    // Entry 2 now holds a row: 2.5 is midway between 1.5 and 3.5, and 97 is midway between the
    // plot's rows 8 and 186.
    EXPECT_EQ(difference.amplitude[2], 97.0f) << "the middle of the scale";
    // Any other response of one amplitude is refused as ever.
    ResponseData flat = responseOf({{10, 2.5f, 0}, {100, 2.5f, 10}}, true);
    try {
        scaleToPlot(s.console, flat, s.limits, s.labels);
        ADD_FAILURE() << "scaled";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.message, "Overflow");
    }
}

// The deviation figures of a difference on a linear axis: amplitudes 0, 2,
// -4 and 0.5 dB at 0, 10, 20 and 30.
TEST(DifferenceTest, DeviationFiguresFollowTheFiguresRules) {
    // The frequencies are evenly spaced and the axis is linear, so the crossings below can be
    // worked out by hand.
    const ResponseData difference = responseOf({{0, 0, 1}, {10, 2, -7}, {20, -4, 3}, {30, 0.5f, 2}}, false);
    const DeviationFigures d = computeDeviation(difference, 4, "golden.dat");
    EXPECT_EQ(d.reference, "golden.dat");
    // The largest deviation is chosen by size and keeps its sign: -4 wins over 2, and for the
    // phase -7 wins over 3. Point numbers count from 1.
    EXPECT_EQ(d.amplitude.value, -4);
    EXPECT_EQ(d.amplitude.frequency, 20);
    EXPECT_EQ(d.amplitude.point, 3);
    EXPECT_EQ(d.phase.value, -7);
    EXPECT_EQ(d.phase.point, 2);
    // Level 1 is met at 5 on the way up to 2, and again after 1 of the 6 dB down to -4, at 10 + 10
    // / 6. On the last rise of 4.5 dB, -1 lies 3 dB above -4, at 20 + 10 * 3 / 4.5. Nothing
    // reaches 3, so its list is empty but its level is still listed.
    const std::vector<std::pair<double, std::vector<double>>> expected = {
        {1, {5, 10 + 10.0 / 6}}, {-1, {15, 20 + 10 * 3 / 4.5}}, {3, {}}, {-3, {10 + 10 * 5.0 / 6, 20 + 10 / 4.5}}};
    ASSERT_EQ(d.crossings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(d.crossings[i].level, expected[i].first);
        ASSERT_EQ(d.crossings[i].at.size(), expected[i].second.size());
        for (std::size_t k = 0; k < expected[i].second.size(); ++k) {
            EXPECT_NEAR(d.crossings[i].at[k].frequency, expected[i].second[k], 1e-12);
        }
    }
}

// The union of the file's and the reference's points scales both, as one
// file holding all of them (the file's first) would be scaled.
TEST(OverlayTest, TheScalingTakesTheExtremesOverBoth) {
    const std::vector<Point> filePoints{{10, 0, -5}, {100, -3, -45}, {1000, -20, -90}};
    const std::vector<Point> referencePoints{{30, 6, 0}, {3000, -50, -170}};
    ResponseData file = responseOf(filePoints, true);
    ResponseData reference = responseOf(referencePoints, false);
    Scaled s;
    ScaleExtras extras;
    // The scaling works through this pointer and turns the reference's points into plot
    // coordinates too, which are compared further down.
    extras.overlay = &reference;
    scaleToPlot(s.console, file, s.limits, s.labels, extras);
    // The lowest frequency comes from the file; the highest frequency and both amplitude extremes
    // come from the reference.
    EXPECT_EQ(s.labels.lowFrequency, 10);
    EXPECT_EQ(s.labels.highFrequency, 3000);
    EXPECT_EQ(s.labels.highAmplitude, 6);
    EXPECT_EQ(s.labels.lowAmplitude, -50);

    std::vector<Point> all = filePoints;
    // The file's points go first so that the joined response lines up, index by index, with the
    // two lists put together below.
    all.insert(all.end(), referencePoints.begin(), referencePoints.end());
    ResponseData one = responseOf(all, true);
    Scaled t;
    scaleToPlot(t.console, one, t.limits, t.labels);
    const std::vector<Point> mapped = pointsOf(one);
    std::vector<Point> got = pointsOf(file);
    const std::vector<Point> gotReference = pointsOf(reference);
    got.insert(got.end(), gotReference.begin(), gotReference.end());
    ASSERT_EQ(got.size(), mapped.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].frequency, mapped[i].frequency) << i;
        EXPECT_EQ(got[i].amplitude, mapped[i].amplitude) << i;
        EXPECT_EQ(got[i].phase, mapped[i].phase) << i;
    }
    // The reference's frequencies of 0 or below stop a logarithmic plot, as the file's own would.
    ResponseData zero = responseOf({{0, 0, 0}, {10, 0, 0}}, false);
    // Built anew because the earlier scaling left plot coordinates in file instead of frequencies.
    ResponseData again = responseOf(filePoints, true);
    extras.overlay = &zero;
    EXPECT_THROW(scaleToPlot(s.console, again, s.limits, s.labels, extras), RunEnded);
}

// Plots drawn from files, as an export draws them.
struct Files {
    // Owns the directory of the written files, so a Files object has to outlive the reading of its
    // paths.
    testkit::TempDir dir;
    std::string write(const std::string& name, const std::string& bytes) {
        testkit::writeFile(dir / name, bytes);
        return dir / name;
    }
};

// Loads the points at once, so a later case may write another file under the same path. Messages
// use the fixed name ref.dat, whatever the file is called.
Reference referenceFrom(const std::string& path, ReferenceUse use) {
    Reference reference{use, path, "ref.dat", {}};
    loadNamedResponseData(reference.data, NamedDataFile{path, STDIN_FILENO});
    return reference;
}

GraphicsScreen pictureOf(const std::string& path, const Reference* reference) {
    PictureRun drawing;
    // Set before the drawing starts, as the run uses it while reading and scaling; null gives the
    // plain plot. The run keeps a pointer, so the reference must live until the picture is drawn.
    drawing.run.reference = reference;
    EXPECT_EQ(drawPlotPicture(drawing, NamedDataFile{path, STDIN_FILENO}), "");
    return drawing.run.console.graphics;
}

// The rectangle's edges count as inside.
bool inPlotRectangle(const testkit::Pixel& p) {
    return p.first >= plotRectangle.xMin && p.first <= plotRectangle.xMax && p.second >= plotRectangle.yMin &&
           p.second <= plotRectangle.yMax;
}

TEST(OverlayTest, ThePictureHoldsThePlainPlotOfTheUnionScaling) {
    Files files;
    const std::string file =
        files.write("file.dat", "-4\r\n10,0,-5\r\n100,-3,-45\r\n1000,-20,-90\r\n10000,-40,-135\r\n");
    const std::vector<std::string> references = {
        // Within the file's extremes: the frame's numbers stay the file's.
        "-3\r\n20,-1,-10\r\n500,-10,-60\r\n5000,-30,-170\r\n",
        // Beyond them on every side.
        "3\r\n3,6,170\r\n300,-20,0\r\n30000,-60,-100\r\n",
    };
    for (const std::string& bytes : references) {
        SCOPED_TRACE(bytes);
        const Reference reference = referenceFrom(files.write("ref.dat", bytes), ReferenceUse::overlay);
        const GraphicsScreen overlay = pictureOf(file, &reference);

        // The plain plot of the file's curves under the union's scaling.
        testkit::PlotConsole plain;
        ResponseData data;
        loadNamedResponseData(data, NamedDataFile{file, STDIN_FILENO});
        // A copy, because scaling writes plot coordinates into the overlay and the loaded
        // reference is const.
        ResponseData referencePoints = reference.data;
        ScaleExtras extras;
        extras.overlay = &referencePoints;
        PlotLimits limits;
        AxisLabels labels;
        scaleToPlot(plain.console, data, limits, labels, extras);
        drawFrame(plain.console, limits, labels);
        drawCurves(plain.console, data);

        // The set holds what the second picture lights and the first does not. Empty here means
        // the overlay lost nothing of the plain plot; with the arguments swapped, below, it gives
        // the pixels the reference added.
        EXPECT_TRUE(testkit::addedPixels(overlay, plain.console.graphics).empty()) << "every pixel of the plain plot";
        const testkit::PixelSet added = testkit::addedPixels(plain.console.graphics, overlay);
        EXPECT_FALSE(added.empty());
        for (const testkit::Pixel& p : added) EXPECT_TRUE(inPlotRectangle(p)) << p.first << "," << p.second;
    }
    // REF within the file's extremes: the plain export's picture itself.
    const Reference inside = referenceFrom(files.write("ref.dat", references[0]), ReferenceUse::overlay);
    // The comparison goes one way, since the overlay rightly has the reference's curves on top of
    // the plain picture.
    EXPECT_TRUE(testkit::addedPixels(pictureOf(file, &inside), pictureOf(file, nullptr)).empty());
}

// The reference's styles run on along its curves: a curve of points a
// pixel apart is dotted as one line of its length would be.
TEST(OverlayTest, TheReferenceStylesShowHoweverClosePointsLie) {
    // Makes 202 points over 101 columns. The repeated ones are segments of no length, which must
    // not move the dot pattern on.
    std::vector<float> x, y;
    for (int i = 100; i <= 200; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(50);
        x.push_back(static_cast<float>(i));  // and a point on each pixel twice
        y.push_back(50);
    }
    GraphicsScreen path = testkit::pixelWindowScreen();
    drawPathWith(path, linePen(path, defaultColour, referenceAmplitudeLine), x.data(), y.data(), x.size());
    GraphicsScreen line = testkit::pixelWindowScreen();
    // One unbroken line over the same pixels is the measure: a dot at 100, 104 and so on to 200
    // makes 26.
    drawLine(line, 100, 50, 200, 50, defaultColour, referenceAmplitudeLine);
    EXPECT_EQ(testkit::litPixels(path), testkit::litPixels(line));
    EXPECT_EQ(testkit::litPixels(path).size(), 26u) << "every fourth of 101 pixels";
    // The file's own styles start afresh with every segment, as ever.
    GraphicsScreen segments = testkit::pixelWindowScreen();
    // Restarting the pattern at each segment lights its first pixel, and with segments one pixel
    // long that fills the whole line.
    drawLinesWith(segments, linePen(segments, defaultColour, referenceAmplitudeLine), x.data(), y.data(), x.size());
    EXPECT_EQ(testkit::litPixels(segments).size(), 101u);
}

TEST(DifferenceTest, ARunShowsTheDifferenceAsItShowsAFile) {
    Files files;
    const Reference reference = referenceFrom(
        files.write("golden.dat", "-3\r\n10,0,0\r\n100,-3,-45\r\n1000,-20,-90\r\n"), ReferenceUse::difference);
    // The difference drawn as the file of its points is.
    const std::string unit = files.write("unit.dat", "-3\r\n10,1,-5\r\n100,0,-40\r\n1000,-19,-95\r\n");
    // These are unit.dat minus golden.dat: at 100, 0 - (-3) = 3 dB and -40 - (-45) = 5 degrees.
    // The whole pictures are compared, so the frame's labels must agree as well.
    const std::string points = files.write("points.dat", "-3\r\n10,1,-5\r\n100,3,5\r\n1000,1,-5\r\n");
    EXPECT_EQ(testkit::litPixels(pictureOf(unit, &reference)), testkit::litPixels(pictureOf(points, nullptr)));
    PictureRun read;
    read.run.reference = &reference;
    EXPECT_EQ(readPlotData(read, NamedDataFile{unit, STDIN_FILENO}), "");
    // asRead holds the difference as values, before scaling; the count of -3 in the file is read
    // as 3 points, and index 2 is the one at 100.
    EXPECT_EQ(read.run.asRead.pointCount, 3);
    EXPECT_EQ(read.run.asRead.amplitude[2], 3.0f);
    EXPECT_EQ(read.run.asRead.phase[2], 5.0f);

    // A difference of one amplitude, 1 dB, spans 0 to 2 dB; the frame shows those.
    const std::string flat = files.write("flat.dat", "-3\r\n10,1,-5\r\n100,-2,-40\r\n1000,-19,-95\r\n");
    const GraphicsScreen shown = pictureOf(flat, &reference);
    EXPECT_TRUE(testkit::cellsShow(shown, 2, 1, " 2 "));
    EXPECT_TRUE(testkit::cellsShow(shown, 24, 1, " 0 "));
    PictureRun drawing;
    drawing.run.reference = &reference;
    // Of these two points just 100 lies within 10 to 1000. Here the refusal comes back as the
    // returned text, where differenceResponse itself throws.
    const std::string outside = files.write("outside.dat", "-2\r\n1,0,0\r\n100,0,0\r\n");
    EXPECT_EQ(drawPlotPicture(drawing, NamedDataFile{outside, STDIN_FILENO}),
              "fewer than 2 points within ref.dat's frequencies");
}

}  // namespace
}  // namespace bodeplot
