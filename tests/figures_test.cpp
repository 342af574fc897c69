// The figures of constructed responses whose figures are known, and the
// forms they are written in.
#include "plotter/figures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "plotter/figures_format.h"
#include "plotter/picture_run.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using Point = std::array<float, 3>;  // frequency, amplitude dB, phase deg

// Feeds computeFigures small responses whose answers can be worked out by hand, checks the
// cutoffs, crossovers and margins it returns, and then the text, JSON and CSV written from such
// data. response() numbers the points from 1, as the figures do when they name a point. The table
// test fixes the arithmetic; later tests use magnitudes where rounding matters, and random data,
// where ranges and consistency are checked instead of known values. Another test runs readPlotData
// beside drawPlotPicture, because both must accept and reject the same files.
ResponseData response(bool logFrequency, const std::vector<Point>& points) {
    ResponseData data;
    data.logFrequency = logFrequency;
    data.pointCount = static_cast<std::int16_t>(points.size());
    // Index 0 is a filler that holds no point, so each array is one longer than the count.
    data.frequency.assign(points.size() + 1, 0.0f);
    data.amplitude.assign(points.size() + 1, 0.0f);
    data.phase.assign(points.size() + 1, 0.0f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        data.frequency[i + 1] = points[i][0];
        data.amplitude[i + 1] = points[i][1];
        data.phase[i + 1] = points[i][2];
    }
    return data;
}

// A first-order low-pass with its corner at 1000, 20 points a decade from
// 10 to 100000.
ResponseData firstOrderLowPass() {
    std::vector<Point> points;
    // At i = 40 f is 1000 and x is 1, which gives -3.0103 dB and -45 degrees.
    for (int i = 0; i <= 80; ++i) {
        const double f = std::pow(10.0, 1 + i / 20.0), x = f / 1000;
        points.push_back({static_cast<float>(f), static_cast<float>(-10 * std::log10(1 + x * x)),
                          static_cast<float>(-std::atan(x) * 180 / M_PI)});
    }
    return response(true, points);
}

// An expected crossing of 0 dB. The phase margin is the phase plus 180, within one turn; the delay
// margin is that margin divided by 360 times the frequency, so 50 degrees at 10 Hz give 50 / 3600
// s. The delay margin is empty at a frequency of 0 and negative when the phase margin is.
struct GainExpected {
    double frequency, phaseMargin;
    std::optional<double> delayMargin;
};
// An expected crossing of -180 degrees, give or take whole turns. The gain margin is the amplitude
// there with its sign turned: +5 dB gives a margin of -5.
struct PhaseExpected {
    double frequency, gainMargin;
};

// The -3 dB points lie below and above the peak by frequency, not by file order, so a file running
// downwards expects the same two values.
struct Case {
    const char* name;
    ResponseData data;
    std::optional<double> below, above;  // the -3 dB points
    std::vector<GainExpected> gains;
    std::vector<PhaseExpected> phases;
    // Positions in phases, gains and gains of the crossing whose margin stands for the whole
    // response: of 75 and 20 degrees it is the 20, at position 1. A crossing with a negative delay
    // margin gets no delay position, though its phase margin still counts.
    std::optional<std::size_t> gainMargin = std::nullopt, phaseMargin = std::nullopt, delayMargin = std::nullopt;
    // Loosened only for the low-pass, where straight lines in dB between the points merely
    // approximate the curve.
    double tolerance = 1e-9;  // relative
};

void expectNear(double got, double expected, double tolerance, const std::string& what) {
    // The fixed 1e-12 keeps the allowance above zero when the expected value is 0, as for the
    // crossover at 0 Hz.
    EXPECT_NEAR(got, expected, std::abs(expected) * tolerance + 1e-12) << what;
}

void expectNear(const std::optional<Crossing>& got, const std::optional<double>& expected, double tolerance,
                const std::string& what) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the other figures
    // of the case are still checked.
    ASSERT_EQ(got.has_value(), expected.has_value()) << what;
    if (got) expectNear(got->frequency, *expected, tolerance, what);
}

TEST(FiguresTest, ConstructedResponsesGiveTheirKnownFigures) {
    const double root10 = std::sqrt(10.0);
    // Between points, values run straight over log f, or over f on a linear axis. With one gain
    // crossover, 20 dB at 1 falls to -20 dB at 100: 0 dB lies halfway, at 10, where the phase is
    // -130 and the margin 50. The level 3 dB below the peak is 3/40 of those two decades along, at
    // 10 to the power 0.15. The phase reaches -180 halfway from 100 to 1000, at -30 dB, for a gain
    // margin of 30.
    const Case cases[] = {
        // The corner of a first-order low-pass is 3.0103 dB down; its peak,
        // the first point, is 4.3e-4 dB down already, so that the -3 dB
        // point lies a little below 1000.
        {"first-order low-pass",
         firstOrderLowPass(),
         std::nullopt,
         1000 * std::sqrt(std::pow(10.0, 0.3000434) - 1),
         {},
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         2e-3},
        // On a logarithmic axis halfway between 100 and 10000 is 1000.
        {"halfway in log f", response(true, {{100, 0, -10}, {10000, -6, -80}}), std::nullopt, 1000, {}, {}},
        {"a resonance",
         response(true, {{100, 0, -1}, {1000, 10, -90}, {10000, 0, -179}}),
         std::pow(10.0, 2.7),
         std::pow(10.0, 3.3),
         {},
         {}},
        {"a resonance, the file running downwards",
         response(true, {{10000, 0, -179}, {1000, 10, -90}, {100, 0, -1}}),
         std::pow(10.0, 2.7),
         std::pow(10.0, 3.3),
         {},
         {}},
        {"one gain crossover, one phase crossover",
         response(true, {{1, 20, -100}, {100, -20, -160}, {1000, -40, -200}}),
         std::nullopt,
         std::pow(10.0, 0.15),
         {{10, 50, 50 / 3600.0}},
         {{std::pow(10.0, 2.5), 30}},
         0,
         0,
         0},
        {"two gain crossovers",
         response(true, {{1, -10, -90}, {10, 10, -120}, {100, 10, -150}, {1000, -10, -170}}),
         std::pow(10.0, 0.85),
         std::pow(10.0, 2.15),
         {{root10, 75, 75 / (360 * root10)}, {100 * root10, 20, 20 / (36000 * root10)}},
         {},
         std::nullopt,
         1,
         1},
        // -170 to +170 is a step of 20 deg through -180, not 340 the other way.
        {"a wrap through +-180",
         response(true, {{10, 0, -170}, {100, -10, 170}, {1000, -20, 100}}),
         std::nullopt,
         std::pow(10.0, 1.3),
         {},
         {{std::pow(10.0, 1.5), 5}},
         0},
        // Reaching -180 on a point and leaving it at +180: one crossing, there.
        {"a wrap on the points",
         response(true, {{10, 10, -170}, {100, 5, -180}, {1000, 2, 180}, {10000, 1, 170}}),
         std::nullopt,
         std::pow(10.0, 1.6),
         {},
         {{100, -5}},
         0},
        {"a touch of -180 is no crossing",
         response(true, {{10, 0, -170}, {100, -1, -180}, {1000, -2, -170}}),
         std::nullopt,
         std::nullopt,
         {},
         {}},
        {"a flat response",
         response(true, {{10, -10, -45}, {100, -11, -45}, {1000, -10, -45}}),
         std::nullopt,
         std::nullopt,
         {},
         {}},
        {"a negative phase margin",
         response(true, {{1, 10, -170}, {10, -10, -230}}),
         std::nullopt,
         std::pow(10.0, 0.15),
         {{root10, -20, -20 / (360 * root10)}},
         {{std::pow(10.0, 1.0 / 6), -20.0 / 3}},
         0,
         0,
         std::nullopt},
        // Linear in f: 0 dB halfway between 0 and 1000, -180 deg 9/11 of the
        // way from 1000 to 2000.
        {"a linear axis",
         response(false, {{0, 10, 0}, {1000, -10, -90}, {2000, -30, -200}}),
         std::nullopt,
         150,
         {{500, 135, 135 / 180000.0}},
         {{1000 + 9000 / 11.0, 10 + 20 * 9 / 11.0}},
         0,
         0,
         0},
        // At a frequency of 0 the delay margin has no value.
        {"a gain crossover at 0 Hz",
         response(false, {{-100, 10, -90}, {0, 0, -90}, {100, -10, -90}}),
         std::nullopt,
         -70,
         {{0, 90, std::nullopt}},
         {},
         std::nullopt,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ResponseFigures f = computeFigures(c.data, c.data.pointCount);
        expectNear(f.belowPeak.at, c.below, c.tolerance, "below the peak");
        expectNear(f.abovePeak.at, c.above, c.tolerance, "above the peak");
        // Both lists are indexed with the same i below, so a difference in size must end the test
        // here.
        ASSERT_EQ(f.gainCrossovers.size(), c.gains.size());
        for (std::size_t i = 0; i < c.gains.size(); ++i) {
            expectNear(f.gainCrossovers[i].at.frequency, c.gains[i].frequency, c.tolerance, "gain crossover");
            expectNear(f.gainCrossovers[i].phaseMargin, c.gains[i].phaseMargin, c.tolerance, "phase margin");
            ASSERT_EQ(f.gainCrossovers[i].delayMargin.has_value(), c.gains[i].delayMargin.has_value());
            if (c.gains[i].delayMargin) {
                expectNear(*f.gainCrossovers[i].delayMargin, *c.gains[i].delayMargin, c.tolerance, "delay margin");
            }
        }
        ASSERT_EQ(f.phaseCrossovers.size(), c.phases.size());
        for (std::size_t i = 0; i < c.phases.size(); ++i) {
            expectNear(f.phaseCrossovers[i].at.frequency, c.phases[i].frequency, c.tolerance, "phase crossover");
            expectNear(f.phaseCrossovers[i].gainMargin, c.phases[i].gainMargin, c.tolerance, "gain margin");
        }
        EXPECT_EQ(f.gainMargin, c.gainMargin);
        EXPECT_EQ(f.phaseMargin, c.phaseMargin);
        EXPECT_EQ(f.delayMargin, c.delayMargin);
    }
}

TEST(FiguresTest, ExtremesPeakAndCountAreThoseOfThePointsThePlotUses) {
    // The last point has the lowest frequency, which shows that the frequency limits do not depend
    // on file order, while the first point is the one the file gives first.
    const ResponseData data = response(true, {{10, -1, -5}, {100, 3, -90}, {1000, 3, 20}, {5, -40, -300}});
    const ResponseFigures all = computeFigures(data, 4);
    EXPECT_EQ(all.points, 4);
    EXPECT_TRUE(all.logFrequency);
    EXPECT_EQ(all.lowFrequency, 5.0f);
    EXPECT_EQ(all.highFrequency, 1000.0f);
    // The first of equal extremes.
    EXPECT_EQ(all.highAmplitude.point, 2);
    EXPECT_EQ(all.highAmplitude.frequency, 100.0f);
    EXPECT_EQ(all.lowAmplitude.point, 4);
    EXPECT_EQ(all.lowPhase.value, -300.0f);
    EXPECT_EQ(all.highPhase.point, 3);
    EXPECT_EQ(all.first.value, -1.0f);
    // 3 dB at the peak less -1 dB at the first point of the file.
    EXPECT_EQ(all.peakRise, 4.0);

    // Three of the four points: the fourth takes no part anywhere.
    const ResponseFigures three = computeFigures(data, 3);
    EXPECT_EQ(three.points, 3);
    EXPECT_EQ(three.lowFrequency, 10.0f);
    EXPECT_EQ(three.lowPhase.value, -90.0f);
    // Points 2 and 3 both stand at the peak of 3 dB, so the amplitude does not fall to 0 dB before
    // the data end at 1000.
    EXPECT_FALSE(three.abovePeak.at);
    EXPECT_EQ(three.abovePeak.endFrequency, 1000.0f);
    // Never more than the arrays hold, and nothing without points.
    EXPECT_EQ(computeFigures(data, 99).points, 4);
    const ResponseFigures none = computeFigures(response(false, {}), 0);
    EXPECT_EQ(none.points, 0);
    EXPECT_TRUE(none.gainCrossovers.empty());
    EXPECT_NE(figuresText("x", none).find("0, linear frequency axis"), std::string::npos);
}

// The figures read a file without drawing it: it must fail as its plot
// does, with the same message, or be read as the plot reads it.
TEST(FiguresTest, AFileFailsForItsFiguresAsItsPlotWould) {
    testkit::TempDir dir;
    std::vector<std::string> files;
    for (const char* folder : {"/examples", "/tests/fuzz/seeds"}) {
        for (const auto& entry : std::filesystem::directory_iterator(BODEPLOT_SOURCE_DIR + std::string(folder))) {
            files.push_back(entry.path());
        }
    }
    const std::pair<const char*, const char*> made[] = {
        {"same-frequency.dat", "2\r\n5,1,0\r\n5,2,0\r\n"},
        {"signed-zeros.dat", "2\r\n0,1,0\r\n-0,2,0\r\n"},
        {"same-amplitude.dat", "-2\r\n5,1,0\r\n50,1,0\r\n"},
        // Two frequencies whose logarithms are one single-precision value.
        {"same-logarithm.dat", "-2\r\n1e30,1,0\r\n1.0000001e30,2,0\r\n"},
        {"one-point.dat", "1\r\n5,1,0\r\n"},
        {"no-points.dat", "0\r\n"},
        {"log-negative.dat", "-3\r\n5,1,0\r\n-1,2,0\r\n6,3,0\r\n"},
        {"wide.dat", "2\r\n-3e38,-3e38,3e38\r\n3e38,3e38,-3e38\r\n"},
    };
    for (const auto& [name, bytes] : made) {
        testkit::writeFile(dir / name, bytes);
        files.push_back(dir / name);
    }
    for (const std::string& file : files) {
        // Separate runs, so that nothing the drawing leaves behind can reach the data that are
        // read.
        PictureRun drawn, read;
        const std::string plotted = drawPlotPicture(drawn, NamedDataFile{file, STDIN_FILENO});
        EXPECT_EQ(readPlotData(read, NamedDataFile{file, STDIN_FILENO}), plotted) << file;
        if (!plotted.empty()) continue;
        ResponseData asLoaded;
        loadNamedResponseData(asLoaded, NamedDataFile{file, STDIN_FILENO});
        // The figures need the values as the file gives them, so asRead is compared with a
        // separate load. Comparing the CSV texts also tells -0 from 0, which comparing the numbers
        // would not.
        EXPECT_EQ(pointsCsv(read.run.asRead, read.run.asRead.pointCount), pointsCsv(asLoaded, asLoaded.pointCount))
            << file;
    }
}

TEST(FiguresTest, PhaseMarginsAreBroughtIntoOneTurnAround0) {
    // The margin is the phase plus 180, moved by whole turns into the range from -180 up to but
    // not including 180: 0 gives 180, which becomes -180, and -450 gives -270, which becomes 90.
    const std::pair<double, double> cases[] = {{-90, 90},   {-180, 0}, {0, -180},  {180, 0},  {170, -10},
                                               {-200, -20}, {-540, 0}, {-450, 90}, {359, 179}};
    for (const auto& [phase, margin] : cases) EXPECT_EQ(phaseMarginOf(phase), margin) << phase;
}

// Phases far beyond a double's whole degrees and a peak too large for 3 dB
// less: the margins stay in their ranges, the -3 dB point is found.
TEST(FiguresTest, AbsurdMagnitudesGiveFiguresInTheirRanges) {
    // Both points have the same phase, so the crossing halfway between them has it too, and the
    // margin depends only on how 1e21 is reduced by whole turns.
    const ResponseData huge = response(false, {{1, 1, 1e21f}, {2, -1, 1e21f}});
    const ResponseFigures h = computeFigures(huge, 2);
    ASSERT_EQ(h.gainCrossovers.size(), 1u);
    const double margin = h.gainCrossovers[0].phaseMargin;
    EXPECT_GE(margin, -180);
    EXPECT_LT(margin, 180);
    // 1e21 as a float is 1000000020040877342720, 200 more than a whole number of turns.
    EXPECT_EQ(margin, phaseMarginOf(200));

    const ResponseData peak = response(false, {{1, 1e17f, 0}, {2, 1e17f, 0}, {3, 0, 0}});
    const ResponseFigures p = computeFigures(peak, 3);
    EXPECT_LT(p.cutoffLevel, 1e17f);
    // Doubles near 1e17 are 16 apart, so taking 3 away rounds back to the peak itself. The next
    // double below keeps the level under the peak.
    EXPECT_EQ(p.cutoffLevel, std::nextafter(static_cast<double>(1e17f), 0.0));
    ASSERT_TRUE(p.abovePeak.at.has_value());
    // Segment 2 runs from point 2, the later of the equal peaks, to point 3. The level lies 16 in
    // 1e17 along it, a fraction of about 1.6e-16.
    EXPECT_EQ(p.abovePeak.at->segment, 2);
    EXPECT_GT(p.abovePeak.at->fraction, 0);
    EXPECT_LT(p.abovePeak.at->fraction, 1e-15);

    // Crossings of -180 + 360 k at 1e10 deg (exact levels) and at 1e20 deg
    // (no level is a double there): the same as one turn around -180.
    for (const float base : {1e10f, 1e20f, -1e20f}) {
        const double offset = std::fmod(static_cast<double>(base), 360);
        const float up = std::nextafter(base, HUGE_VALF);
        const ResponseData wrapped = response(false, {{1, -10, base}, {2, -10, up}, {3, -20, base}});
        const ResponseFigures w = computeFigures(wrapped, 3);
        // The next float above 1e10 is 1024 higher. Within one turn the two phases are 280 and 224
        // degrees, and the step is the shorter way round, -56 rather than 304. The nearest levels
        // are 180 and 540, neither is passed, and so no crossover is expected for that base.
        const double turned = std::fmod(static_cast<double>(up), 360) - offset;
        const double step = std::abs(static_cast<double>(up) - base) <= 180 ? static_cast<double>(up) - base
                                                                            : turned - 360 * std::round(turned / 360);
        const bool crosses = std::floor((offset + 180) / 360) != std::floor((offset + step + 180) / 360);
        // The phase goes to the neighbouring value and comes back, so a level passed on the way
        // out is passed again.
        EXPECT_EQ(w.phaseCrossovers.size(), crosses ? 2u : 0u) << base;
        for (const PhaseCrossover& c : w.phaseCrossovers) {
            EXPECT_EQ(std::fmod(c.phase + 180, 360), 0) << base << " " << c.phase;
            // Beyond about 9e15 a double no longer holds every whole number, so nearness to the
            // base is asked only below that.
            if (std::abs(base) < 9e15) {
                EXPECT_LT(std::abs(c.phase - base), 360) << base;
            }
        }
    }
}

// Random files of every magnitude: every margin in its range, every
// crossing within its step, every figure a number.
TEST(FiguresTest, EveryMarginLiesInItsRange) {
    // The fixed start gives the same files on each run, so the file number in a failure is enough
    // to find the data again. It must not be 0, since shifts and xors of 0 give only 0.
    std::uint64_t state = 0x9e3779b97f4a7c15u;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    const auto anyFloat = [&](int largestExponent) {
        // From -1 to 1 in steps of a millionth. The exponent is at most 37 here, so the product
        // stays below the largest float, about 3.4e38.
        const double mantissa = static_cast<double>(next() % 2000001) / 1000000.0 - 1.0;
        const int exponent = static_cast<int>(next() % static_cast<std::uint64_t>(largestExponent + 1));
        return static_cast<float>(mantissa * std::pow(10.0, exponent));
    };
    for (int file = 0; file < 3000; ++file) {
        const int count = 2 + static_cast<int>(next() % 12);
        const int scale = static_cast<int>(next() % 38);
        std::vector<Point> points;
        for (int i = 0; i < count; ++i) {
            // Zeros and -180s are mixed in to put points exactly on the crossing levels. The
            // frequency rises with i, which the check by position at the end of the loop relies
            // on. The braces fix the order of the draws from left to right, so the sequence does
            // not depend on the compiler.
            points.push_back({static_cast<float>(i + 1), next() % 4 == 0 ? 0.0f : anyFloat(scale),
                              next() % 5 == 0 ? -180.0f : anyFloat(scale)});
        }
        const ResponseFigures f = computeFigures(response(false, points), count);
        for (const GainCrossover& g : f.gainCrossovers) {
            EXPECT_GE(g.phaseMargin, -180) << file;
            EXPECT_LT(g.phaseMargin, 180) << file;
            EXPECT_TRUE(std::isfinite(g.phase)) << file;
            EXPECT_GE(g.at.fraction, 0) << file;
            EXPECT_LE(g.at.fraction, 1) << file;
        }
        for (const PhaseCrossover& c : f.phaseCrossovers) {
            EXPECT_EQ(std::fmod(c.phase + 180, 360), 0) << file << " " << c.phase;
            EXPECT_TRUE(std::isfinite(c.gainMargin)) << file;
            EXPECT_GE(c.at.fraction, 0) << file;
            EXPECT_LE(c.at.fraction, 1) << file;
        }
        EXPECT_LT(f.cutoffLevel, f.highAmplitude.value) << file;
        for (const CutoffSide* side : {&f.belowPeak, &f.abovePeak}) {
            if (side->at) {
                EXPECT_TRUE(side->at->fraction >= 0 && side->at->fraction <= 1) << file;
            }
        }
        // A point at or below the level on the way to an end is a -3 dB point found.
        const auto peak = static_cast<std::size_t>(f.highAmplitude.point);
        bool fallsAfter = false, fallsBefore = false;
        for (std::size_t i = 1; i <= static_cast<std::size_t>(count); ++i) {
            // The level lies below the peak, so the peak's own point cannot set a flag. Points
            // after it in the list are also those at higher frequencies.
            if (points[i - 1][1] <= f.cutoffLevel) (i > peak ? fallsAfter : fallsBefore) = true;
        }
        EXPECT_EQ(f.abovePeak.at.has_value(), fallsAfter) << file;
        EXPECT_EQ(f.belowPeak.at.has_value(), fallsBefore) << file;
    }
}

TEST(FiguresTest, NumbersAreWrittenInFullForToolsAndAsTheScreenDoesForPeople) {
    // The JSON forms are the shortest digits that read back as the same value in their own
    // precision, so 1e-45 is enough for the smallest float. JSON has no infinity or NaN, and both
    // become null.
    EXPECT_EQ(floatJson(0.1f), "0.1");
    EXPECT_EQ(floatJson(100.0f), "100");
    EXPECT_EQ(floatJson(-0.0f), "-0");
    EXPECT_EQ(floatJson(3.4028235e38f), "3.4028235e+38");
    EXPECT_EQ(floatJson(1e-45f), "1e-45");
    EXPECT_EQ(doubleJson(0.1), "0.1");
    EXPECT_EQ(doubleJson(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(doubleJson(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(doubleJson(std::nan("")), "null");

    EXPECT_EQ(screenNumber(0.5f), ".5");
    EXPECT_EQ(screenNumber(-20.25f), "-20.25");
    // The screen form rounds to seven significant digits, for doubles too; 6.8e38 is beyond the
    // largest float and must still come out as a number.
    EXPECT_EQ(screenNumber(12345678.0), "1.234568E+07");
    EXPECT_EQ(screenNumber(6.8e38), "6.8E+38");
}

TEST(FiguresTest, TheTextNamesWhatTheDataDoNotHold) {
    // The peak is the first point, so nothing lies below it, and -2 dB at the far end is still
    // above the level of -4 dB. The amplitude stays under 0 dB and the phase above -180, so there
    // is no crossover either.
    const ResponseData data = response(true, {{10, -1, -5}, {10000, -2, -20}});
    const std::string text = figuresText("a.dat", computeFigures(data, 2));
    EXPECT_EQ(text.substr(0, 6), "a.dat\n");
    for (const char* line :
         {"  points              2, logarithmic frequency axis\n",
          "  amplitude           least -2 dB at 10000, greatest -1 dB at 10\n",
          "  -3 dB below peak    none: the peak is at the lowest frequency\n",
          "  -3 dB above peak    none from 10 to 10000\n", "  gain crossovers     none from 10 to 10000\n",
          "  phase crossovers    none from 10 to 10000\n", "  phase margin        none: no gain crossover\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
    }
    // The points of the table's case with one gain crossover: 50 / 3600 s is written as
    // 1.388889E-02, and 10 to the power 2.5 as 316.2278.
    const ResponseData loop = response(true, {{1, 20, -100}, {100, -20, -160}, {1000, -40, -200}});
    const std::string margins = figuresText("loop.dat", computeFigures(loop, 3));
    EXPECT_NE(margins.find("  gain crossover      f 10  phase -130 deg  phase margin 50 deg  delay margin "
                           "1.388889E-02 s\n"),
              std::string::npos)
        << margins;
    EXPECT_NE(margins.find("  phase margin        50 deg at 10\n"), std::string::npos) << margins;
    EXPECT_NE(margins.find("  gain margin         30 dB at 316.2278\n"), std::string::npos) << margins;
}

TEST(FiguresTest, JsonNamesAreValidUtf8AndEscaped) {
    const std::string json = figuresJson("a\"b\\c\x01\xff\xc3\xa9.dat", computeFigures(response(false, {}), 0));
    const std::string start = "{\"file\":\"a\\\"b\\\\c\\u0001\xEF\xBF\xBD\xC3\xA9.dat\",\"points\":0,";
    EXPECT_EQ(json.substr(0, start.size()), start);
    EXPECT_EQ(json.back(), '\n');
    // The first line break is also the last byte, so the whole object stands on one line.
    EXPECT_EQ(json.find('\n'), json.size() - 1);
}

TEST(FiguresTest, CsvHoldsThePointsThePlotUses) {
    const ResponseData data = response(false, {{0.1f, -3, 45}, {1e10f, -0.0f, -180}, {5, 6, 7}});
    // Two of the three points are asked for, so the third must not appear; a count of 0 leaves the
    // heading alone.
    EXPECT_EQ(pointsCsv(data, 2), "frequency,amplitude_db,phase_deg\n0.1,-3,45\n1e+10,-0,-180\n");
    EXPECT_EQ(pointsCsv(data, 0), "frequency,amplitude_db,phase_deg\n");
}

}  // namespace
}  // namespace bodeplot
