// Bands: the plot, the figures and the points of a band are those of a file
// that holds only the band's points; the view turns gestures into bands;
// the headless display's scripted gestures zoom, page and come back.
#include "plotter/band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "core/run_end.h"
#include "picture_decoders.h"
#include "platform/headless/headless_display.h"
#include "platform/kit/plot_view.h"
#include "platform/kit/title_readout.h"
#include "plotter/figures_format.h"
#include "plotter/file_list.h"
#include "plotter/picture_run.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::TempDir;

// Checks the plotter mainly against itself: a band drawn from a full data file must give the same
// bits and CSV as a file written with only that band's points. Point and dataFile make the input
// files, and pictureOf and csvOf run the plotter on them without a display. The zoom, pan and
// title tests call the view functions directly on hand-made state. The scripted tests drive a
// whole headless run by keys, read back its PNG and compare it with pictureOf through exported.
// Helpers that take `message` overwrite it, so each message has to be checked before the next
// call.
struct Point {
    const char* f;
    const char* a;
    const char* p;
};

// A data file of `points`, the count negative for a logarithmic axis.
std::string dataFile(bool log, const std::vector<Point>& points) {
    // The values stay text so that a case controls the exact digits the reader parses, such as
    // 0.30000001. Three points on a logarithmic axis begin with "-3", and a first point of decades
    // follows as "10, 0, -5".
    std::string text = (log ? "-" : "") + std::to_string(points.size()) + "\r\n";
    for (const Point& p : points) text += std::string(p.f) + ", " + p.a + ", " + p.p + "\r\n";
    return text;
}

// The picture is taken whatever the message says, so runs that fail can be compared too. The bytes
// are copied into the returned vector, which therefore does not depend on `drawing`, a local that
// ends here.
std::vector<std::uint8_t> pictureOf(const std::string& path, const std::optional<FrequencyBand>& band,
                                    std::string& message) {
    PictureRun drawing;
    message = drawPlotPicture(drawing, NamedDataFile{path, 0}, band);
    const PlotPicture picture = finishedPicture(drawing);
    return {picture.bits, picture.bits + picture.rowBytes * picture.height};
}

// A run with a message gives an empty string, so two runs that fail alike also compare equal here.
std::string csvOf(const std::string& path, const std::optional<FrequencyBand>& band, std::string& message) {
    PictureRun drawing;
    message = readPlotData(drawing, NamedDataFile{path, 0}, band);
    return message.empty() ? pointsCsv(drawing.run.asRead, storedPoints(drawing.run.asRead)) : "";
}

// Returns a value, which rules out the ASSERT macros; a text that does not parse is recorded as a
// failure and a default band lets the caller go on.
FrequencyBand bandOf(const char* text) {
    std::string error;
    const std::optional<FrequencyBand> band = bandNamed(text, error);
    EXPECT_TRUE(band) << text << ": " << error;
    return band.value_or(FrequencyBand{});
}

// One point per decade, so the logarithms run evenly from 1 to 5. The `kept` lists below refer to
// these points by index, so inserting or reordering points changes what those cases mean.
const std::vector<Point> decades = {{"10", "0", "-5"},
                                    {"100", "-3", "-45"},
                                    {"1000", "-20", "-90"},
                                    {"10000", "-40", "-135"},
                                    {"100000", "-60", "-170"}};

TEST(BandTest, ABandIsThePlotOfAFileOfItsPoints) {
    struct Case {
        const char* what;
        bool log;
        std::vector<Point> points;
        const char* band;
        std::vector<int> kept;  // the points (from 0) of the file of the band's points
        std::string message;    // of the band, and of that file where both fail alike
    };
    // Both edges belong to a band: "0:400" drops 500 (index 0) and -100 (index 3) and keeps
    // indices 1, 2, 4 and 5, with 0 and 400 lying exactly on the edges.
    const std::vector<Point> unsorted = {{"500", "1", "10"},  {"0", "2", "20"},     {"300", "-4", "30"},
                                         {"-100", "8", "40"}, {"200", "-16", "50"}, {"400", "32", "60"}};
    // In the rounding case 0.3 and 0.30000001 become the same float, so the third point lies on
    // the edge; compared as doubles it would fall outside. In the "one amplitude" case both kept
    // points have -3, so the file of those points fails with the same message as the band.
    const Case cases[] = {
        {"log, points on both edges", true, decades, "100:10000", {1, 2, 3}, ""},
        {"log, the edges between points", true, decades, "50:20000", {1, 2, 3}, ""},
        {"F1: takes the rest", true, decades, "1000:", {2, 3, 4}, ""},
        {":F2 takes the start", true, decades, ":100", {0, 1}, ""},
        {"linear and unsorted, the file's order kept", false, unsorted, "0:400", {1, 2, 4, 5}, ""},
        {"negative frequencies on a linear axis", false, unsorted, "-100:0", {1, 3}, ""},
        {"an edge rounded to the point's float",
         false,
         {{"0.1", "1", "1"}, {"0.2", "2", "2"}, {"0.30000001", "3", "3"}, {"0.4", "4", "4"}},
         "0.1:0.3",
         {0, 1, 2},
         ""},
        {"a zero frequency outside a log band",
         true,
         {{"0", "1", "1"}, {"10", "2", "2"}, {"100", "3", "3"}},
         "1:",
         {1, 2},
         ""},
        {"one amplitude",
         true,
         {{"10", "-3", "1"}, {"100", "-3", "2"}, {"1000", "-9", "3"}},
         "10:100",
         {0, 1},
         "Overflow"},
        {"one point", true, decades, "200:3000", {2}, "fewer than 2 points from 200 to 3000"},
        {"no point", true, decades, "20000:30000", {}, "fewer than 2 points from 20000 to 30000"},
        {"no point from F1 up", true, decades, "200000:", {}, "fewer than 2 points from 2e+05 up"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::writeFile(dir / "file.dat", dataFile(c.log, c.points));
        std::vector<Point> kept;
        // Copied in ascending index order, which keeps the file's own order even where the
        // frequencies are unsorted.
        for (const int i : c.kept) kept.push_back(c.points[static_cast<std::size_t>(i)]);
        testkit::writeFile(dir / "kept.dat", dataFile(c.log, kept));
        const FrequencyBand band = bandOf(c.band);
        std::string message, keptMessage;
        const std::vector<std::uint8_t> banded = pictureOf(dir / "file.dat", band, message);
        EXPECT_EQ(message, c.message);
        const std::string csv = csvOf(dir / "file.dat", band, message);
        EXPECT_EQ(message, c.message);
        // With fewer than 2 points the expected message names the band's edges, which the run of
        // kept.dat is never given, so there is nothing to compare.
        if (c.kept.size() < 2) continue;
        // The run without a band is the reference. Its message is checked on its own before csvOf
        // overwrites it.
        EXPECT_EQ(banded, pictureOf(dir / "kept.dat", std::nullopt, keptMessage));
        EXPECT_EQ(keptMessage, c.message);
        EXPECT_EQ(csv, csvOf(dir / "kept.dat", std::nullopt, keptMessage));
    }
}

TEST(BandTest, TheOptionTakesBothEndsOrOne) {
    // Each text breaks the form in its own way: edges in the wrong order, no colon, no edge at
    // all, one colon too many, a value that is not a number, and 1e39, which is above the largest
    // float (about 3.4e38).
    const std::pair<const char*, const char*> wrong[] = {
        {"1000:100", "--band: F1 (1000) is above F2 (100)"},
        {"abc", "--band takes F1:F2, F1: or :F2, each a number, not 'abc'"},
        {"100", "--band takes F1:F2, F1: or :F2, each a number, not '100'"},
        {":", "--band takes F1:F2, F1: or :F2, each a number, not ':'"},
        {"1:2:3", "--band takes F1:F2, F1: or :F2, each a number, not '1:2:3'"},
        {"nan:1", "--band takes F1:F2, F1: or :F2, each a number, not 'nan:1'"},
        {"1e39:", "--band takes F1:F2, F1: or :F2, each a number, not '1e39:'"},
    };
    for (const auto& [text, message] : wrong) {
        std::string error;
        EXPECT_FALSE(bandNamed(text, error)) << text;
        EXPECT_EQ(error, message);
    }
    EXPECT_EQ(bandOf("-5:+1e2"), (FrequencyBand{-5, 100}));
    // An exact comparison with the float constant: an edge kept as the double 0.1 would differ
    // from 0.1f and fail.
    EXPECT_EQ(bandOf("0.1:").low, 0.1f);
    // An open end is stored as infinity, so the band still has two edges to compare a frequency
    // with.
    EXPECT_TRUE(std::isinf(bandOf("0.1:").high));
    // In every mode, in getopt_long's forms.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--band=10:20", "-o", "a.png", "x.dat"},
                                                      {"--band", "10:20", "--info", "x.dat"},
                                                      {"--ba=10:20", "--csv", "x.dat"},
                                                      {"--band", "10:20", "x.dat"}}) {
        std::string error;
        // The third form, "--ba", is an abbreviation that must still be taken as --band.
        const std::optional<Options> options = parseOptions(arguments, nullptr, error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->band, (FrequencyBand{10, 20}));
    }
}

// The view of a plot of a logarithmic axis from 10 to 100000 over the
// plot's columns 48 to 588.
PlotView decadesView(float low, float high) {
    // The file's range is fixed while the shown range varies, which gives zooms and pans a limit
    // to stop at. With the whole file shown, 540 columns cover four decades, 135 columns each, so
    // column 318 lies at 1000.
    PlotView view;
    ShownBand shown;
    shown.whole = low == 10 && high == 100000;
    shown.low = low;
    shown.high = high;
    shown.fileLow = 10;
    shown.fileHigh = 100000;
    shown.logFrequency = true;
    viewBandShown(view, shown);
    ReadoutTable table;
    table.left = 48;
    table.right = 588;
    table.top = 8;
    table.bottom = 186;
    viewTableShown(view, table);
    return view;
}

TEST(BandTest, TheWheelZoomsAboutThePointerAndNeverPastTheFile) {
    const PlotView whole = decadesView(10, 100000);
    // In at the middle: half the width in decades, about 1000.
    const std::optional<BandChoice> in = zoomBand(whole, 318, 1);
    ASSERT_TRUE(in);
    EXPECT_FALSE(in->whole);
    // Four decades shrink to two centred on log 3, so the edges are at logs 2 and 4.
    EXPECT_FLOAT_EQ(in->band.low, 100);
    EXPECT_FLOAT_EQ(in->band.high, 10000);
    // In at the left edge: the file's own lowest frequency stays.
    const std::optional<BandChoice> left = zoomBand(whole, 48, 1);
    ASSERT_TRUE(left);
    // Compared exactly, unlike the upper edge: at the file's end the file's own value is expected,
    // not a power worked out from a logarithm.
    EXPECT_EQ(left->band.low, 10);
    EXPECT_FLOAT_EQ(left->band.high, 1000);
    // Out of the whole file: nothing; out of half of it: the whole file.
    EXPECT_FALSE(zoomBand(whole, 318, -1));
    // Two decades doubled are four, the file's full width. About column 100 the range would run
    // past 100000, and held within the file it becomes the whole.
    const std::optional<BandChoice> out = zoomBand(decadesView(100, 10000), 100, -1);
    ASSERT_TRUE(out);
    EXPECT_TRUE(out->whole);
    // Out near the end: held within the file, its highest frequency kept.
    const std::optional<BandChoice> held = zoomBand(decadesView(3000, 100000), 500, -1);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->band.high, 100000);
    // The shown width is 5 - log10(3000), about 1.523 decades. Doubled and ending at log 5, it
    // starts near log 1.954, a frequency of about 90.
    EXPECT_NEAR(std::log10(held->band.low), 5 - 2 * (5 - std::log10(3000.0)), 1e-5);
}

TEST(BandTest, APanMovesAQuarterUpToTheFilesEnds) {
    const std::optional<BandChoice> right = panBand(decadesView(100, 10000), 1);
    ASSERT_TRUE(right);
    // The view spans logs 2 to 4, so a quarter is half a decade and both edges move by 0.5.
    EXPECT_NEAR(std::log10(right->band.low), 2.5, 1e-6);
    EXPECT_NEAR(std::log10(right->band.high), 4.5, 1e-6);
    // A quarter of this width is about 0.42 decades, which would carry the upper edge from log
    // 4.70 to 5.12; it stops at the file's end instead.
    const std::optional<BandChoice> end = panBand(decadesView(1000, 50000), 1);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->band.high, 100000);
    EXPECT_FALSE(panBand(decadesView(1000, 100000), 1)) << "at the end already";
    EXPECT_FALSE(panBand(decadesView(10, 100000), -1)) << "the whole file";
    EXPECT_TRUE(wholeBand(decadesView(100, 1000))->whole);
    // Asking for the whole file when it is already shown gives no choice, as with a pan that
    // cannot move.
    EXPECT_FALSE(wholeBand(decadesView(10, 100000)));
}

TEST(BandTest, TheTitleNamesThePointsShown) {
    TitleReadout title;
    // The file index counts from 0 and the title from 1, so index 1 of 3 reads "2 of 3".
    fileShown(title, ShownFile{"/data/a.dat", false, 1, 3});
    ShownBand band;
    band.whole = false;
    band.low = 100;
    band.high = 1234.5f;
    EXPECT_TRUE(bandShown(title, band));
    EXPECT_EQ(title.title, "bodeplot - a.dat (2 of 3) [100 to 1234.5]");
    ShownBand tooFew;
    tooFew.tooFew = true;
    // `asked` holds the band that was wanted, separate from the range shown, so the title can name
    // it while the whole file is on screen.
    tooFew.asked = FrequencyBand{200, 300};
    EXPECT_TRUE(bandShown(title, tooFew));
    EXPECT_EQ(title.title, "bodeplot - a.dat (2 of 3) [whole file: fewer than 2 points from 200 to 300]");
    EXPECT_TRUE(bandShown(title, ShownBand{}));
    EXPECT_EQ(title.title, "bodeplot - a.dat (2 of 3)");
    // The return value tells whether the title changed, so a repeated band reports false.
    EXPECT_FALSE(bandShown(title, ShownBand{})) << "the whole file changes nothing";
}

// The headless run of `files` with `keys` and `band`: the screen it ended
// on (640 x 200 bits, row by row as a graphics screen holds them) and the
// band shown then.
struct Scripted {
    std::vector<std::uint8_t> bits;
    ShownBand band;
};

Scripted scripted(const TempDir& dir, const std::vector<std::string>& files, const std::string& keys,
                  const std::optional<FrequencyBand>& band = std::nullopt) {
    std::string error;
    std::optional<KeyScript> script = parseKeyScript(keys, error);
    EXPECT_TRUE(script) << error;
    HeadlessDisplay display(std::move(*script), dir / "shot.png", "");
    std::vector<NamedDataFile> named;
    for (const std::string& file : files) named.push_back(NamedDataFile{file, 0});
    // A scripted run finishes by throwing RunEnded; the screenshot is read only after that.
    EXPECT_THROW(runPlotterOverFiles(display, named, band), RunEnded);
    Scripted result;
    // Without a band in the view the result keeps the default ShownBand, which reads as the whole
    // file.
    if (display.view().band) result.band = *display.view().band;
    const testkit::DecodedPicture shot = testkit::decodePng(testkit::readFile(dir / "shot.png"));
    EXPECT_EQ(shot.width, 640);
    // Packs the decoded pixels back into the raster's one bit per pixel, so the result compares
    // byte for byte with what pictureOf returns. The buffer starts cleared because the loop sets
    // only lit pixels, and its row limit keeps a taller picture from writing past the end.
    result.bits.assign(rasterRowBytes * rasterHeight, 0);
    for (int y = 0; y < shot.height && y < rasterHeight; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (shot.at(x, y) != 0) setRasterPixel(result.bits.data(), x, y, true);
        }
    }
    return result;
}

// For references that must draw without a message; an error here would otherwise make the
// comparison meaningless.
std::vector<std::uint8_t> exported(const std::string& path, const std::optional<FrequencyBand>& band) {
    std::string message;
    std::vector<std::uint8_t> bits = pictureOf(path, band, message);
    EXPECT_EQ(message, "");
    return bits;
}

// The macro has to expand to a string literal, since it is joined to the path by literal
// concatenation.
const std::string bandpass = BODEPLOT_SOURCE_DIR "/examples/bandpass.dat";
const std::string lowpass = BODEPLOT_SOURCE_DIR "/examples/lowpass1.dat";

TEST(BandTest, ScriptedGesturesShowThePlotOfTheBandTheTitleNames) {
    TempDir dir;
    struct Case {
        const char* keys;
        bool whole;
    };
    const Case cases[] = {
        {"\\{Drag 100 300}", false},
        {"\\{Drag 300 100}\\{WheelUp 200}", false},
        {"\\{WheelUp 318}\\{WheelUp 318}\\{PanRight}", false},
        {"\\{WheelUp 100}\\{WheelDown 100}", false},  // twice the points shown, less than the file
        {"\\{WheelUp 100}\\{WheelDown 100}\\{WheelDown 100}", true},
        {"\\{Drag 100 300}\\{Whole}", true},
        {"\\{Drag 100 100}", true},  // a click is no drag
        {"\\{PanLeft}", true},       // nothing to pan in the whole file
    };
    const std::vector<std::uint8_t> whole = exported(bandpass, std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        const Scripted run = scripted(dir, {bandpass}, c.keys);
        EXPECT_EQ(run.band.whole, c.whole);
        if (c.whole) {
            EXPECT_EQ(run.bits, whole);
            // A whole-file title holds no range to parse, so the checks below do not apply.
            continue;
        }
        // The band as the title writes it selects the very points shown.
        const std::string title = bandTitle(run.band);
        const std::size_t to = title.find(" to ");
        // Stops the test before the substrings below are cut at a position that does not exist.
        ASSERT_NE(to, std::string::npos) << title;
        // Turns " [100 to 1234.5]" into "100:1234.5". The first two characters are skipped, " to "
        // is at 5, and the second number starts at 9 with length 16 - 5 - 5 = 6, which leaves out
        // the closing bracket.
        const std::string named = title.substr(2, to - 2) + ":" + title.substr(to + 4, title.size() - to - 5);
        EXPECT_EQ(run.bits, exported(bandpass, bandOf(named.c_str()))) << named;
        // Guards against a gesture that narrows the band in name but leaves the drawing as it was.
        EXPECT_NE(run.bits, whole);
    }
}

TEST(BandTest, PagingKeepsTheBand) {
    TempDir dir;
    // The next file in the band chosen on the first.
    const Scripted next = scripted(dir, {bandpass, lowpass}, "\\{WheelUp 318}n");
    EXPECT_FALSE(next.band.whole);
    // The reference uses `asked`, the band carried from file to file, because the range shown can
    // differ with each file's points.
    EXPECT_EQ(next.bits, exported(lowpass, next.band.asked));
    // The band of the command line, back on the first file.
    const FrequencyBand asked{100, 1000};
    // "n" goes to the second file and "p" returns, so the band has to survive two page changes.
    const Scripted back = scripted(dir, {bandpass, lowpass}, "np", asked);
    EXPECT_EQ(back.band.asked, asked);
    EXPECT_EQ(back.bits, exported(bandpass, asked));
    // A file with fewer than 2 points in the band shows whole.
    const Scripted tooFew = scripted(dir, {bandpass, lowpass}, "n", FrequencyBand{5000, 5001});
    EXPECT_TRUE(tooFew.band.tooFew);
    // The fallback has to match a plain drawing of the second file, with no trace of the band in
    // the picture.
    EXPECT_EQ(tooFew.bits, exported(lowpass, std::nullopt));
}

}  // namespace
}  // namespace bodeplot
