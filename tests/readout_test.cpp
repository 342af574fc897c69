#include "plotter/readout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console_checks.h"
#include "drive/byte_stream.h"
#include "platform/kit/readout_text.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "plotter/scaling.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::PlotConsole;

// The table of a data file (lines ended by CR LF) as a run draws it, with
// the arrays it points into.
struct DrawnTable {
    explicit DrawnTable(const std::string& bytes) {
        PlotConsole run;
        ResponseData data;
        testkit::FileBytes file(bytes);
        readResponse(data, file.stream);
        asRead = data;
        PlotLimits limits;
        AxisLabels labels;
        scaleToPlot(run.console, data, limits, labels);
        drawFrame(run.console, limits, labels);
        drawCurves(run.console, data);
        table = buildReadoutTable(store, asRead, data, run.console.graphics);
    }
    DrawnTable(const DrawnTable&) = delete;
    DrawnTable& operator=(const DrawnTable&) = delete;

    ReadoutStore store;
    ResponseData asRead;
    ReadoutTable table;
};

std::string lineAt(const ReadoutTable& table, int x, int y) {
    const std::optional<Readout> readout = readoutAt(table, x, y);
    return readout ? readoutLine(*readout) : "";
}

struct PointerCase {
    int x, y;
    std::string line;  // empty: no readout
};

TEST(ReadoutTest, ThePointerOnTheExampleReadsTheNearestPointAsTheFileGaveIt) {
    const DrawnTable drawn(testkit::readFile(BODEPLOT_SOURCE_DIR "/examples/example.dat"));
    const ReadoutTable& table = drawn.table;
    // The points lie at columns 48, 228, 408 and 588.
    const PointerCase cases[] = {
        {408, 97, "point 3 of 4: f 1000  A -20 dB  P -90 deg"},
        {408, 8, "point 3 of 4: f 1000  A -20 dB  P -90 deg"},
        {400, 186, "point 3 of 4: f 1000  A -20 dB  P -90 deg"},
        {48, 8, "point 1 of 4: f 10  A 0 dB  P -5 deg"},
        {138, 100, "point 1 of 4: f 10  A 0 dB  P -5 deg"},  // halfway: the left one
        {139, 100, "point 2 of 4: f 100  A -3 dB  P -45 deg"},
        {588, 186, "point 4 of 4: f 10000  A -40 dB  P -135 deg"},
        // The plot rectangle's edges are in, the frame's outside is not.
        {47, 100, ""},
        {589, 100, ""},
        {300, 7, ""},
        {300, 187, ""},
        {-1, -1, ""},
        {639, 199, ""},
    };
    for (const PointerCase& c : cases) EXPECT_EQ(lineAt(table, c.x, c.y), c.line) << c.x << ", " << c.y;
}

TEST(ReadoutTest, PointsSharingAColumnAreToldApartByTheNearestCurve) {
    // Frequencies 1 and 2 of 0 to 1000 all land on column 49. Their rows,
    // amplitude and phase: point 2 at 8 and 52, point 3 at 79 and 142, point
    // 4 at 26 and 13, point 5 at 186 and 97; point 6 repeats point 2.
    const DrawnTable drawn(
        "7\r\n0, 0, 0\r\n1, 10, 90\r\n1, -10, -90\r\n1, 5, 170\r\n2, -40, 0\r\n1, 10, 90\r\n1000, 0, 0\r\n");
    const ReadoutTable& table = drawn.table;
    const PointerCase cases[] = {
        {49, 8, "point 2 of 7: f 1  A 10 dB  P 90 deg"},  // the first of two alike
        {49, 13, "point 4 of 7: f 1  A 5 dB  P 170 deg"},   {49, 20, "point 4 of 7: f 1  A 5 dB  P 170 deg"},
        {49, 60, "point 2 of 7: f 1  A 10 dB  P 90 deg"},   {49, 75, "point 3 of 7: f 1  A -10 dB  P -90 deg"},
        {49, 100, "point 5 of 7: f 2  A -40 dB  P 0 deg"},  {49, 150, "point 3 of 7: f 1  A -10 dB  P -90 deg"},
        {49, 186, "point 5 of 7: f 2  A -40 dB  P 0 deg"},  {48, 150, "point 1 of 7: f 0  A 0 dB  P 0 deg"},
        {318, 100, "point 5 of 7: f 2  A -40 dB  P 0 deg"}, {319, 100, "point 7 of 7: f 1000  A 0 dB  P 0 deg"},
    };
    for (const PointerCase& c : cases) EXPECT_EQ(lineAt(table, c.x, c.y), c.line) << c.x << ", " << c.y;
}

TEST(ReadoutTest, WithoutCurvesThereIsNothingToRead) {
    EXPECT_EQ(lineAt(DrawnTable("0\r\n").table, 300, 100), "");
    EXPECT_EQ(lineAt(ReadoutTable{}, 300, 100), "");
}

TEST(ReadoutTest, ValuesAreInTheNumberFormWithoutTheSignPlace) {
    EXPECT_EQ(valuesText(1.5e-7f, -0.25f, 123456789.0f), "f 1.5E-07  A -.25 dB  P 1.234568E+08 deg");
}

}  // namespace
}  // namespace bodeplot
