// The readers of other formats: Touchstone, a simulator's AC export and
// delimited text, each filling the response record; which reader a file
// takes; and loading them as a file named is loaded. Expected values are
// worked out here from the numbers written (a number read is the float
// nearest its decimal; a value computed from numbers is computed in double
// and rounded once).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "formats/data_format.h"
#include "formats/delimited_text.h"
#include "formats/spice_text.h"
#include "formats/text_reading.h"
#include "formats/touchstone.h"
#include "plotter/figures_format.h"
#include "tests/test_files.h"

namespace bodeplot {
namespace {

using testkit::failureOf;

// An expected point in the units of the record: hertz, decibels and degrees.
struct Point {
    float frequency, amplitude, phase;
};

// The point a complex value gives, as a reader must compute it.
Point polarPoint(float frequency, std::complex<double> s) {
    // The arithmetic stays in double and is rounded to float once at the end, because the results
    // are compared exactly. For 0.6 - 0.8i the magnitude is 1, so the amplitude is about 0 dB and
    // the phase about -53.13 degrees.
    return Point{frequency, static_cast<float>(20 * std::log10(std::abs(s))),
                 static_cast<float>(std::arg(s) * 180 / std::numbers::pi)};
}
// For values written as magnitude and angle. Only the magnitude is converted, 0.5 giving about
// -6.02 dB; the phase is passed through, since going by way of a complex number could change its
// last bit.
Point magnitudePoint(float frequency, double magnitude, float degrees) {
    return Point{frequency, static_cast<float>(20 * std::log10(magnitude)), degrees};
}

// Compares a whole record with the expected points. The record counts its points from 1, so each
// array has one element more than there are points, and element 0 is not looked at.
void expectPoints(const ResponseData& data, const std::vector<Point>& expected, const std::string& what) {
    // The ASSERTs guard the indexing below. They leave only this function, so a calling loop goes
    // on to its next case.
    ASSERT_EQ(data.pointCount, static_cast<int>(expected.size())) << what;
    ASSERT_EQ(data.frequency.size(), expected.size() + 1) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Exact float comparison, with no tolerance. It takes 0 and -0 as equal, and a NaN would
        // fail.
        EXPECT_EQ(data.frequency[i + 1], expected[i].frequency) << what << ", point " << i + 1;
        EXPECT_EQ(data.amplitude[i + 1], expected[i].amplitude) << what << ", point " << i + 1;
        EXPECT_EQ(data.phase[i + 1], expected[i].phase) << what << ", point " << i + 1;
    }
}

// Each case is a small file given as text, with the points it must yield after scaling the
// frequency to hertz and the amplitude to decibels.
TEST(Touchstone, ReadsEveryOptionFormPortCountAndLayout) {
    struct Case {
        const char* what;
        // Zero means the name does not tell, and the count then comes from [Number of Ports] or
        // from the first line of data.
        int ports;  // as the name gives them
        std::string text;
        std::vector<Point> expected;
    };
    const Case cases[] = {
        {"RI in Hz",
         1,
         "! a comment\n# Hz S RI R 50\n10 0.6 -0.8\n20 -0.5 0.5\n",
         {polarPoint(10, {0.6, -0.8}), polarPoint(20, {-0.5, 0.5})}},
        {"MA in kHz",
         1,
         "# kHz S MA R 50\n1 0.5 -45\n2.5 0.25 -90\n",
         {magnitudePoint(1000, 0.5, -45), magnitudePoint(2500, 0.25, -90)}},
        {"DB in MHz, R 75",
         1,
         "# MHz S DB R 75\n2 -3.0103 -90.5\n3 -6 -180\n",
         {{2e6f, -3.0103f, -90.5f}, {3e6f, -6, -180}}},
        {"the defaults: GHz, MA", 1, "#\n1.5 0.1 30\n2 1 0\n", {magnitudePoint(1.5e9f, 0.1, 30), {2e9f, 0, 0}}},
        {"no option line", 1, "1.5 0.1 30\n2 1 0\n", {magnitudePoint(1.5e9f, 0.1, 30), {2e9f, 0, 0}}},
        {"lower case, any order, CR LF",
         1,
         "# db r 50 s mhz\r\n1 -1 10\r\n2 -2 20\r\n",
         {{1e6f, -1, 10}, {2e6f, -2, 20}}},
        {"only the first option line counts",
         1,
         "# Hz S DB\n1 -1 10\n# GHz S RI\n2 -2 20\n",
         {{1, -1, 10}, {2, -2, 20}}},
        {"a record over two lines", 1, "# Hz S DB\n10\n  -1 10 ! trailing\n20 -2\n20\n", {{10, -1, 10}, {20, -2, 20}}},
        {"two ports show S21",
         2,
         "# Hz S DB R 50\n10 -1 10 -3 -45 -30 5 -2 90\n20 -1 10 -6 -90 -30 5 -2 90\n",
         {{10, -3, -45}, {20, -6, -90}}},
        {"two ports over two lines each",
         2,
         "# Hz S RI\n10 0.1 0.2 0.6 -0.8\n 0 0 0.1 0.1\n20 0 0 -1 0\n 0 0 0 0\n",
         {polarPoint(10, {0.6, -0.8}), polarPoint(20, {-1, 0})}},
        {"two ports: the noise data after the network data",
         2,
         "# Hz S DB\n10 -1 10 -3 -45 -30 5 -2 90\n20 -1 10 -6 -90 -30 5 -2 90\n! noise\n10 1.5 0.5 40 0.3\n",
         {{10, -3, -45}, {20, -6, -90}}},
        {"two ports: the values not shown need only be numbers",
         2,
         "# Hz S DB\n10 inf -nan -3 -45 12345678901234567890123 1e99999 -.5 +2.\n"
         "20 -1e400 10 -6 -90 -30 5 -2 90\n",
         {{10, -3, -45}, {20, -6, -90}}},
        {"ports from the first line of data", 0, "# Hz S DB\n10 -1 10 -3 -45 -30 5 -2 90\n", {{10, -3, -45}}},
        {"version 2, 12_21",
         0,
         "[Version] 2.0\n# Hz S DB R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
         "[Number of Frequencies] 1\n[Begin Information]\n10 1 2 3\n[End Information]\n[Network Data]\n"
         "10 -1 10 -30 5 -3 -45 -2 90\n[Noise Data]\n5 1 2 3 4\n[End]\n",
         {{10, -3, -45}}},
        {"version 2, 21_12",
         2,
         "[Version] 2.0\n# Hz S DB R 50\n[Number of Ports] 2\n[Two-Port Data Order] 21_12\n[Network Data]\n"
         "10 -1 10 -3 -45 -30 5 -2 90\n[End]\n",
         {{10, -3, -45}}},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that points left by an earlier one cannot make a later
        // one pass.
        ResponseData data;
        readTouchstone(c.text, c.ports, data);
        expectPoints(data, c.expected, c.what);
    }
}

// Each fault, with the line that has it.
TEST(Touchstone, RefusesWhatItDoesNotShowAndWhatDoesNotRead) {
    // The whole message is compared, including the line number, so a change of wording in the
    // reader has to be made here too.
    struct Case {
        int ports;
        std::string text;
        const char* message;
    };
    // Records are counted in values, not lines: with two ports, a tenth value on a line begins a
    // new record, which then ends after 1 of its 9 values. The finite check is made on the float
    // after scaling: 1e30 GHz is 1e39 Hz, above the float limit of about 3.4e38. A magnitude of 0
    // fails as well, since its logarithm is minus infinity.
    const Case cases[] = {
        {1, "! c\n# Hz Z RI R 50\n10 1 0\n", "line 2: Z parameters are not shown: only S parameters are"},
        {1, "# Hz Y RI\n", "line 1: Y parameters are not shown: only S parameters are"},
        {2, "# Hz h DB\n", "line 1: h parameters are not shown: only S parameters are"},
        {2, "# Hz G DB\n", "line 1: G parameters are not shown: only S parameters are"},
        {3, "# Hz S DB\n10 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n",
         "a 3-port file: only one- and two-port files are shown"},
        {0, "[Version] 2.0\n[Number of Ports] 4\n", "a 4-port file: only one- and two-port files are shown"},
        {1, "# Hz S XY\n", "line 1: the option line takes HZ, KHZ, MHZ, GHZ, S, DB, MA, RI and R n, not 'XY'"},
        {1, "# Hz S DB R\n", "line 1: the option R takes a number"},
        {1, "# Hz S DB\n10 -1 10\n20 -2 abc\n", "line 3: expected a number, not 'abc'"},
        {1, "# Hz S DB\n10 -1 10\n20 -2\n", "line 3: the record begun on line 3 ends after 2 of its 3 values"},
        {2, "# Hz S DB\n10 -1 10 -3\n", "line 2: the record begun on line 2 ends after 4 of its 9 values"},
        {1, "# Hz S MA\n10 1 0\n20 0 0\n", "line 3: the amplitude is not a finite number"},
        {1, "# Hz S DB\n10 nan 0\n", "line 2: the amplitude is not a finite number"},
        {1, "# Hz S DB\n10 0 inf\n", "line 2: the phase is not a finite number"},
        {1, "# Hz S DB\n1e39 0 0\n", "line 2: the frequency is not a finite number"},
        {2, "# Hz S DB\n1e39 0 0 0 0 0 0 0 0\n", "line 2: the frequency is not a finite number"},
        {2, "# Hz S RI\n1 0 0 1 0 0 0 0 0\n1e39 0 0 1 0 0 0 0 0\n", "line 3: the frequency is not a finite number"},
        {2, "# Hz S DB\n10 -1 10 -3 -45 -30 5 -2 9x0\n", "line 2: expected a number, not '9x0'"},
        {2, "# Hz S DB\n10 x 10 -3 -45 -30 5 -2 90\n", "line 2: expected a number, not 'x'"},
        {2, "# Hz S DB\n10 -1 10 -3 -45\n-30 1e 5 -2 90\n", "line 3: expected a number, not '1e'"},
        {2, "# Hz S DB\n10 -1 10 -3 -45 -30 5 -2 90 11\n",
         "line 2: the record begun on line 2 ends after 1 of its 9 values"},
        {1, "# GHz S DB\n1e30 0 0\n", "line 2: the frequency is not a finite number"},
        {0, "# Hz S DB\n10 1 2 3 4\n",
         "line 2: the ports are not known: a line of 3 values is one port, of 9 two ports"},
        {2, "[Two-Port Data Order] 21-12\n", "line 1: [Two-Port Data Order] takes 12_21 or 21_12, not '21-12'"},
        {1, "[Matrix Format] Lower\n", "line 1: only the Full [Matrix Format] is read, not 'Lower'"},
    };
    for (const Case& c : cases) {
        ResponseData data;
        // The text returned is empty when nothing is thrown, so a file that is wrongly accepted
        // fails here too.
        EXPECT_EQ(failureOf([&] { readTouchstone(c.text, c.ports, data); }), c.message) << c.text;
    }
}

// The count is the number between .s and p at the end of the name, in either case. A directory
// ending that way does not count, nor does a name without the period or without digits; those give
// 0.
TEST(Touchstone, PortsOfNames) {
    EXPECT_EQ(touchstonePortsOfName("a.s1p"), 1);
    EXPECT_EQ(touchstonePortsOfName("dir.x/A.S2P"), 2);
    EXPECT_EQ(touchstonePortsOfName("b.s12p"), 12);
    EXPECT_EQ(touchstonePortsOfName("b.sp"), 0);
    EXPECT_EQ(touchstonePortsOfName("b.s2"), 0);
    EXPECT_EQ(touchstonePortsOfName("s2p"), 0);
    EXPECT_EQ(touchstonePortsOfName("a.s2p/b"), 0);
}

// Encodes text as UTF-16 with the low byte first, after the byte-order mark FF FE.
std::string utf16(const std::u16string& text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        // Low byte, then high byte: F becomes 46 00 and the degree sign B0 00.
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// The degree sign is what differs between the encodings: C2 B0 in UTF-8, B0 alone in Latin-1, B0
// 00 in UTF-16. The other characters used here are plain ASCII.
TEST(SpiceText, ReadsPolarAndCartesianInEveryEncodingTracesAndSteps) {
    struct Case {
        const char* what;
        std::string bytes;
        // Empty takes the first trace; otherwise the name is matched without regard to case.
        std::string trace;
        // Counted from 0, and left at 0 for a file without steps.
        std::size_t step;
        std::vector<Point> expected;
    };
    // Three steps over the same two frequencies. Every amplitude and phase is different, so
    // reading the wrong step, or running on into the next one, shows in the points.
    const std::string stepped =
        "Freq.\tV(out)\n"
        "Step Information: R=1k  (Run: 1/3)\n1\t(-1dB,-10\xC2\xB0)\n10\t(-2dB,-20\xC2\xB0)\n"
        "Step Information: R=2k  (Run: 2/3)\n1\t(-3dB,-30\xC2\xB0)\n10\t(-4dB,-40\xC2\xB0)\n"
        "Step Information: R=3k  (Run: 3/3)\n1\t(-5dB,-50\xC2\xB0)\n10\t(-6dB,-60\xC2\xB0)\n";
    const Case cases[] = {
        {"polar, UTF-8",
         "Freq.\tV(out)\n1.00000000000000e+000\t(-3.01030e+000dB,-4.50000e+001\xC2\xB0)\n"
         "1.00000000000000e+001\t(-2.00000e+001dB,-9.00000e+001\xC2\xB0)\n",
         "",
         0,
         {{1, -3.0103f, -45}, {10, -20, -90}}},
        {"polar, Latin-1, CR LF",
         "Freq.\tV(out)\r\n1\t(-3dB,-45.5\xB0)\r\n100\t(-6dB,-90\xB0)\r\n",
         "",
         0,
         {{1, -3, -45.5f}, {100, -6, -90}}},
        {"polar, UTF-16LE",
         utf16(u"Freq.\tV(out)\r\n1\t(-3dB,-45\u00B0)\r\n100\t(-6dB,-90\u00B0)\r\n"),
         "",
         0,
         {{1, -3, -45}, {100, -6, -90}}},
        {"cartesian",
         "Freq.\tV(out)\n1\t0.6,-0.8\n10\t-1.5e-1,2e-1\n",
         "",
         0,
         {polarPoint(1, {0.6, -0.8}), polarPoint(10, {-0.15, 0.2})}},
        {"the second trace, named",
         "Freq.\tV(out)\tI(R1)\n1\t(-3dB,-45\xC2\xB0)\t(10dB,5\xC2\xB0)\n",
         "I(R1)",
         0,
         {{1, 10, 5}}},
        {"a trace named in another case",
         "Freq.\tV(out)\tV(in)\n1\t(-3dB,-45\xC2\xB0)\t0.5,0\n",
         "v(IN)",
         0,
         {polarPoint(1, {0.5, 0})}},
        {"the first step", stepped, "", 0, {{1, -1, -10}, {10, -2, -20}}},
        {"the last step", stepped, "", 2, {{1, -5, -50}, {10, -6, -60}}},
    };
    for (const Case& c : cases) {
        ResponseData data;
        // The bytes are first turned into text by spiceTextOf, whatever their encoding, and only
        // then parsed.
        readSpiceText(spiceTextOf(c.bytes), c.trace, c.step, data);
        expectPoints(data, c.expected, c.what);
    }
    // The names are what follows "Step Information: ", with the run count kept, in the order of
    // the file.
    EXPECT_EQ(spiceSteps(stepped),
              (std::vector<std::string>{"R=1k  (Run: 1/3)", "R=2k  (Run: 2/3)", "R=3k  (Run: 3/3)"}));
    // An export without step lines gives an empty list, not a single unnamed step.
    EXPECT_TRUE(spiceSteps("Freq.\tV(out)\n1\t1,0\n").empty());
}

// The texts go straight to readSpiceText, without spiceTextOf, since they are plain ASCII.
TEST(SpiceText, RefusesWhatDoesNotReadWithItsLine) {
    struct Case {
        std::string text;
        std::string trace;
        std::size_t step;
        const char* message;
    };
    const Case cases[] = {
        {"Frequency\tV(out)\n", "", 0, "line 1: expected \"Freq.\" and a tab, then the traces' names"},
        {"Freq.\tV(out)\n1\t(-3dB,-45)\n2\t(-3,-45)\n", "", 0, "line 3: expected (AdB,P), not '(-3,-45)'"},
        {"Freq.\tV(out)\n1\t(-3dB,-45\n", "", 0, "line 2: expected (AdB,P), not '(-3dB,-45'"},
        {"Freq.\tV(out)\n1\t0.5\n", "", 0, "line 2: expected (AdB,P) or re,im, not '0.5'"},
        {"Freq.\tV(out)\tV(in)\n1\t1,0\n", "V(in)", 0, "line 2: expected 3 columns, found 2"},
        {"Freq.\tV(out)\n\nx\t1,0\n", "", 0, "line 3: expected a frequency, not 'x'"},
        {"Freq.\tV(out)\tV(in)\n", "I(R1)", 0, "line 1: no trace 'I(R1)': the traces are 'V(out)', 'V(in)'"},
        {"Freq.\tV(out)\n1\t0,0\n", "", 0, "line 2: the amplitude is not a finite number"},
        {"Freq.\tV(out)\nStep Information: a\n1\t1,0\nStep Information: b\n1\t1,0\n", "", 2,
         "no step 3: the file has 2"},
    };
    for (const Case& c : cases) {
        ResponseData data;
        EXPECT_EQ(failureOf([&] { readSpiceText(c.text, c.trace, c.step, data); }), c.message) << c.text;
    }
}

// The delimiter and the columns are worked out from the text alone, with nothing passed in to
// describe them.
TEST(DelimitedText, ReadsEveryDelimiterHeaderCommentAndDecimalComma) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Point> expected;
    };
    // With semicolons between the fields a comma is a decimal point, so 10,5;-1,25;-5,5 is 10.5,
    // -1.25 and -5.5. In the case with a column of text, A,10,1,2 takes its three numbers from the
    // second column on. The value 1e-400 is too small even for a double and -1e-60 only for a
    // float, and both are read as zero, whereas values too large are refused.
    const Case cases[] = {
        {"commas and a header",
         "frequency,amplitude_db,phase_deg\n10,0,-5\n100,-3,-45\n",
         {{10, 0, -5}, {100, -3, -45}}},
        {"commas, no header, CR LF", "10, 0.5, -5\r\n1e+03, -20.25, -90\r\n", {{10, 0.5f, -5}, {1000, -20.25f, -90}}},
        {"tabs", "f\tdB\tdeg\n10\t-1\t-5\n100\t-2\t-45\n", {{10, -1, -5}, {100, -2, -45}}},
        {"semicolons with decimal commas",
         "Freq;Mag;Phase\n10,5;-1,25;-5,5\n100;-3;-45\n",
         {{10.5f, -1.25f, -5.5f}, {100, -3, -45}}},
        {"runs of spaces, tabs among them",
         "* Measurement\n  10   -1 \t -5\n100 -2 -45  \n",
         {{10, -1, -5}, {100, -2, -45}}},
        {"every comment mark", "# a\n! b\n* c\n; d\n10,1,2\n  # e\n20,3,4\n", {{10, 1, 2}, {20, 3, 4}}},
        {"two columns: no phase", "Hz,dB\n10,-1\n100,-2\n", {{10, -1, 0}, {100, -2, 0}}},
        {"more columns: the first three", "10,1,2,3,4\n20,5,6,7,8\n", {{10, 1, 2}, {20, 5, 6}}},
        {"a column of text skipped", "name,f,dB,deg\nA,10,1,2\nB,20,3,4\n", {{10, 1, 2}, {20, 3, 4}}},
        {"quoted fields, a byte-order mark", "\xEF\xBB\xBF\"f\",\"dB\",\"deg\"\n\"10\",\"1\",\"2\"\n", {{10, 1, 2}}},
        {"a header delimited otherwise than the data", "Frequency (Hz), Gain (dB)\n10\t1\t2\n", {{10, 1, 2}}},
        {"frequencies out of order, kept", "100,1,2\n10,3,4\n", {{100, 1, 2}, {10, 3, 4}}},
        {"only a header", "f,dB,deg\n", {}},
        {"below the range: 0", "10,1e-400,-1e-60\n", {{10, 0, -0.0f}}},
    };
    for (const Case& c : cases) {
        ResponseData data;
        // Checked first, so that a refusal is reported with its message and its case and not as a
        // wrong number of points.
        ASSERT_EQ(failureOf([&] { readDelimitedText(c.text, data); }), "") << c.what;
        expectPoints(data, c.expected, c.what);
    }
}

TEST(DelimitedText, RefusesWhatDoesNotReadWithItsLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"f,dB,deg\n10,1,2\n20,x,3\n", "line 3: expected a number in column 2, not 'x'"},
        {"f,dB,deg\n10,1,2\n20\n", "line 3: expected a number in column 2, found 1 columns"},
        {"f,dB\nHz,dB\n", "line 2: expected numbers: a frequency, an amplitude and a phase"},
        {"# c\n10,abc\n", "line 2: expected at least two numbers: a frequency and an amplitude"},
        {"10,1,nan\n", "line 1: the phase is not a finite number"},
        {"10,1e39,0\n", "line 1: the amplitude is not a finite number"},
        {"10,0,-1e400\n", "line 1: the phase is not a finite number"},
        {"10,1,2\n20;1;2\n", "line 2: expected a number in column 1, not '20;1;2'"},
    };
    for (const auto& [text, message] : cases) {
        ResponseData data;
        EXPECT_EQ(failureOf([&] { readDelimitedText(text, data); }), message) << text;
    }
}

// The axis follows the frequencies; the plot's limit holds, and a larger
// file says how large it is.
TEST(OtherFormats, AxisAndLimit) {
    // One record is used for all the reads here, so each read must also replace what the one
    // before it left.
    ResponseData data;
    readDelimitedText("10,1,2\n20,3,4\n", data);
    // A logarithmic axis needs every frequency above zero; a first frequency of 0 or -5 makes it
    // linear.
    EXPECT_TRUE(data.logFrequency);
    readDelimitedText("0,1,2\n20,3,4\n", data);
    EXPECT_FALSE(data.logFrequency);
    readDelimitedText("-5,1,2\n20,3,4\n", data);
    EXPECT_FALSE(data.logFrequency);
    readDelimitedText("", data);
    // An empty file is not an error but a record without points.
    EXPECT_EQ(data.pointCount, 0);
    EXPECT_FALSE(data.logFrequency);

    std::string largest;
    // Exactly as many lines as a plot holds, with the line number as the frequency.
    for (int i = 1; i <= maxPointCount; ++i) largest += std::to_string(i) + ",1,2\n";
    readDelimitedText(largest, data);
    EXPECT_EQ(data.pointCount, maxPointCount);
    // The last point sits at index maxPointCount, as the points count from 1. Whole numbers of
    // this size are exact in a float.
    EXPECT_EQ(data.frequency[maxPointCount], static_cast<float>(maxPointCount));
    // Two lines over the limit, 16383 + 2 = 16385. The message gives the full count, so the reader
    // has to go on counting beyond the limit.
    EXPECT_EQ(failureOf([&] { readDelimitedText(largest + "1,2,3\n5,6,7\n", data); }),
              "16385 points, more than the 16383 a plot holds");

    for (const AxisChoice axis : {AxisChoice::logarithmic, AxisChoice::linear}) {
        readDelimitedText("0,1,2\n20,3,4\n", data);
        // The explicit choice replaces the reader's own. With a frequency of 0 the reader picks
        // linear, so the logarithmic pass is the one that shows the override.
        applyAxisChoice(data, FileReading{DataFormat::automatic, axis, ""});
        EXPECT_EQ(data.logFrequency, axis == AxisChoice::logarithmic);
    }
}

// An explicit choice comes first, then the ending of the name, then the first line; what none of
// these settles is legacy.
TEST(OtherFormats, ChoiceByNameAndFirstLine) {
    struct Case {
        DataFormat chosen;
        const char* path;
        // The beginning of the file's content, as raw bytes before any decoding.
        std::string start;
        DataFormat expected;
    };
    const std::string utf16Start = utf16(u"Freq.\tV(out)");
    // The first row has both a .s1p name and a simulator's first line, and the name wins. Freq.
    // must be followed by a tab, so the same word with a blank stays legacy. Only the last ending
    // counts: x.csv.dat is not delimited text.
    const Case cases[] = {
        {DataFormat::automatic, "a.s1p", "Freq.\tV", DataFormat::touchstone},
        {DataFormat::automatic, "dir/A.S2P", "", DataFormat::touchstone},
        {DataFormat::automatic, "b.csv", "-4\r\n", DataFormat::delimited},
        {DataFormat::automatic, "b.TSV", "", DataFormat::delimited},
        {DataFormat::automatic, "room.frd", "", DataFormat::delimited},
        {DataFormat::automatic, "sim.txt", "Freq.\tV(out)\n", DataFormat::spice},
        {DataFormat::automatic, "sim", utf16Start, DataFormat::spice},
        {DataFormat::automatic, "sim",
         "\xEF\xBB\xBF"
         "Freq.\tV",
         DataFormat::spice},
        {DataFormat::automatic, "sim.txt", "Freq. V(out)\n", DataFormat::legacy},
        {DataFormat::automatic, "x.dat", "-4\r\n10, 0, -5", DataFormat::legacy},
        {DataFormat::automatic, "x.csv.dat", "", DataFormat::legacy},
        {DataFormat::automatic, "x.s2", "", DataFormat::legacy},
        {DataFormat::legacy, "a.s1p", "", DataFormat::legacy},
        {DataFormat::delimited, "x.dat", "-4\r\n", DataFormat::delimited},
        {DataFormat::spice, "x.csv", "", DataFormat::spice},
        {DataFormat::touchstone, "x.txt", "", DataFormat::touchstone},
    };
    for (const Case& c : cases) EXPECT_EQ(formatOf(c.chosen, c.path, c.start), c.expected) << c.path;
}

// Through the loading of a file named: each reader by its name or its
// first line, the legacy format as ever, and the steps of a stepped export.
TEST(OtherFormats, LoadedAsFilesNamed) {
    testkit::TempDir dir;
    testkit::writeFile(dir / "a.S1P", "# Hz S DB\n10 -1 10\n20 -2 20\n");
    testkit::writeFile(dir / "b.csv", "10,-1,10\n20,-2,20\n");
    testkit::writeFile(dir / "c.txt", "Freq.\tV(out)\n10\t(-1dB,10\xB0)\n20\t(-2dB,20\xB0)\n");
    // The legacy format begins with the number of points.
    testkit::writeFile(dir / "d.dat", "2\r\n10,-1,10\r\n20,-2,20\r\n");
    testkit::writeFile(dir / "e", "-1\r\n1,2,3");
    // The two steps are written differently, the first as real and imaginary parts and the second
    // in decibels and degrees. Only the second gives the expected points.
    testkit::writeFile(dir / "steps.txt",
                       "Freq.\tV(out)\nStep Information: one\n10\t1,0\n20\t2,0\n"
                       "Step Information: two\n10\t(-1dB,10\xB0)\n20\t(-2dB,20\xB0)\n");
    const std::vector<Point> expected{{10, -1, 10}, {20, -2, 20}};
    for (const char* name : {"a.S1P", "b.csv", "c.txt"}) {
        ResponseData data;
        ASSERT_EQ(failureOf([&] { loadNamedResponseData(data, NamedDataFile{dir / name, 0}); }), "") << name;
        expectPoints(data, expected, name);
        // These readers derive the axis from the frequencies, and both are above zero.
        EXPECT_TRUE(data.logFrequency) << name;
    }
    ResponseData legacy;
    loadNamedResponseData(legacy, NamedDataFile{dir / "d.dat", 0});
    expectPoints(legacy, expected, "legacy");
    // The same frequencies give a linear axis here, so the rule of the other readers is not
    // applied to a legacy file.
    EXPECT_FALSE(legacy.logFrequency);
    // A file shorter than what the choice looks at is the legacy reader's.
    loadNamedResponseData(legacy, NamedDataFile{dir / "e", 0});
    // The count in this file is -1, and it is read as one point.
    EXPECT_EQ(legacy.pointCount, 1);

    ResponseData data;
    // Read as the legacy format, "10" counts the points, and 30 values are not there.
    EXPECT_EQ(failureOf([&] {
                  loadNamedResponseData(data, NamedDataFile{dir / "b.csv", 0},
                                        FileReading{DataFormat::legacy, AxisChoice::file, ""});
              }),
              "Input past end of file");
    loadNamedResponseData(data, NamedDataFile{dir / "d.dat", 0},
                          FileReading{DataFormat::automatic, AxisChoice::logarithmic, ""});
    // The file itself gave a linear axis above; the choice passed with the reading overrides it.
    EXPECT_TRUE(data.logFrequency);

    const NamedDataFile steps{dir / "steps.txt", 0};
    // The empty braces stand for the default reading, under which the file is recognised by its
    // first line.
    EXPECT_EQ(namedFileSteps(steps, {}), (std::vector<std::string>{"one", "two"}));
    // Steps belong to the simulator's export alone, so reading the same file as legacy finds none.
    EXPECT_TRUE(namedFileSteps(steps, FileReading{DataFormat::legacy, AxisChoice::file, ""}).empty());
    EXPECT_TRUE(namedFileSteps(NamedDataFile{dir / "c.txt", 0}, {}).empty());
    // Asking for the steps of a file that does not exist gives an empty list, not an error.
    EXPECT_TRUE(namedFileSteps(NamedDataFile{dir / "missing.txt", 0}, {}).empty());
    NamedDataFile second = steps;
    // Steps count from 0, so this is the one named two.
    second.step = 1;
    loadNamedResponseData(data, second);
    expectPoints(data, expected, "step two");
}

// The quick reading of a number gives the float (and the double) nearest
// the decimal, as the library's correctly rounded reading does: random
// decimals of 1 to 20 digits, the point anywhere, exponents near and far,
// and decimals half way between two floats and next to that.
TEST(OtherFormats, NumbersReadAsTheNearestFloat) {
    // A fixed seed, so the sequence repeats from run to run. It must not be 0, because shifting
    // and xoring zero gives zero for ever.
    std::uint64_t state = 88172645463325252ull;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 300000; ++i) {
        const int digits = 1 + static_cast<int>(next() % 20);
        std::string text = next() % 2 ? "-" : "";
        // Runs from -1 to digits. With three digits, 0 gives .123 and 2 gives 12.3, while -1 and 3
        // match no digit and leave the number without a point. A point at the very end is
        // therefore not produced.
        const int point = static_cast<int>(next() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + next() % 10);
        }
        // About one number in three gets an exponent, from -45 to 44.
        if (next() % 3 == 0) text += "e" + std::to_string(static_cast<int>(next() % 90) - 45);
        texts.push_back(text);
    }
    // Midpoints between neighbouring floats, and the decimals next to them.
    for (int i = 0; i < 20000; ++i) {
        // A whole number below 2^24 fits a float exactly, and scaling by a power of two from -30
        // to 29 keeps it exact.
        const float f = std::ldexp(static_cast<float>(next() % (1u << 24)), static_cast<int>(next() % 60) - 30);
        // The sum and the half are exact in double. For f = 1 the next float is 1 + 2^-23, and the
        // midpoint is 1 + 2^-24.
        const double mid = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
        char buffer[64];
        // Seventeen digits identify the double but can lie a little above or below the true
        // midpoint. Reading such a text to a double and then rounding to float could go the wrong
        // way, which is what these texts are meant to catch.
        std::snprintf(buffer, sizeof buffer, "%.17g", mid);
        texts.push_back(buffer);
        // With 25 digits the text comes closer to the midpoint, and is exactly on it when that has
        // no more digits.
        std::snprintf(buffer, sizeof buffer, "%.25g", mid);
        texts.push_back(buffer);
        // Nine digits usually fall clearly to one side of the midpoint.
        std::snprintf(buffer, sizeof buffer, "%.9g", mid);
        texts.push_back(buffer);
    }
    // Counted instead of stopping at the first, with only the first nine written out, so that a
    // general fault does not flood the output.
    int mismatches = 0;
    for (const std::string& text : texts) {
        const char* const end = text.data() + text.size();
        float quick = 0, exact = 0;
        double quickDouble = 0, exactDouble = 0;
        // Beyond the range the library says so, and readNumber reads it.
        if (std::from_chars(text.data(), end, exact).ec != std::errc{} ||
            std::from_chars(text.data(), end, exactDouble).ec != std::errc{}) {
            // Applies when either type is out of range: 1e44 fits a double but not a float, and is
            // passed over for both.
            continue;
        }
        // The returned position must be the end of the text, so a reading that stops early fails
        // even if its value happens to match.
        ASSERT_EQ(scanNumber(text.data(), end, quick), end) << text;
        ASSERT_EQ(scanNumber(text.data(), end, quickDouble), end) << text;
        // Compares the bits, so that -0 read as 0 counts as a mismatch, which == would not notice.
        if (std::memcmp(&quick, &exact, sizeof quick) != 0 || std::memcmp(&quickDouble, &exactDouble, 8) != 0) {
            if (++mismatches < 10) ADD_FAILURE() << text << " reads as " << quick << " / " << quickDouble;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// What the program writes as CSV reads back to the very same floats.
TEST(OtherFormats, PointsCsvReadsBackToTheSameFloats) {
    ResponseData data;
    // Six points in arrays of seven, as element 0 is not a point.
    data.pointCount = 6;
    // Extremes on purpose: close to the largest float, the smallest normal one, and a negative
    // zero.
    data.frequency = {0, 1e-30f, 0.1f, 3.4e38f, 12345678, -0.0f, 1.17549435e-38f};
    // The value 1.5e-45 is stored as the smallest float above zero, and 2/3 has no finite decimal.
    data.amplitude = {0, -0.0f, 1.5e-45f, 0.3f, -3.0103f, 2.0f / 3, 1e20f};
    data.phase = {0, -180, 359.99997f, 1e-7f, 7, -45.5f, 0};
    ResponseData again;
    readDelimitedText(pointsCsv(data, data.pointCount), again);
    ASSERT_EQ(again.pointCount, data.pointCount);
    for (std::size_t i = 1; i <= 6; ++i) {
        // The sign is compared separately because 0 and -0 are equal to EXPECT_EQ.
        EXPECT_EQ(std::signbit(again.frequency[i]), std::signbit(data.frequency[i]));
        EXPECT_EQ(again.frequency[i], data.frequency[i]);
        EXPECT_EQ(std::signbit(again.amplitude[i]), std::signbit(data.amplitude[i]));
        EXPECT_EQ(again.amplitude[i], data.amplitude[i]);
        EXPECT_EQ(again.phase[i], data.phase[i]);
    }
}

}  // namespace
}  // namespace bodeplot
