#include "platform/terminal/terminal_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_input.h"

namespace bodeplot {
namespace {

// The mouse reports and keys libtermkey reads from bytes as a terminal of
// type `term` sends them, started as the terminal display starts it.
std::vector<std::string> events(const char* term, const std::string& bytes) {
    TermKey* tk = termkey_new_abstract(term, TERMKEY_FLAG_CTRLC | TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOSTART);
    EXPECT_NE(tk, nullptr);
    std::vector<std::string> read;
    if (tk == nullptr || !startTermKey(tk)) return read;
    termkey_push_bytes(tk, bytes.data(), bytes.size());
    TermKeyKey key;
    while (termkey_getkey_force(tk, &key) == TERMKEY_RES_KEY) {
        TermKeyMouseEvent event{};
        int button = 0, line = 0, column = 0;
        if (termkey_interpret_mouse(tk, &key, &event, &button, &line, &column) == TERMKEY_RES_KEY) {
            read.push_back("mouse " + std::to_string(line) + "," + std::to_string(column));
        } else {
            read.push_back("key " + std::to_string(key.code.codepoint));
        }
    }
    termkey_destroy(tk);
    return read;
}

TEST(TerminalMouseTest, SgrReportsAreReadWholeWhateverTheTerminfoEntrySays) {
    // xterm's entries name ESC [ < as the mouse key, screen's ESC [ M.
    const std::vector<std::string> expected{"mouse 13,52", "mouse 200,300", "mouse 1,1", "key 113"};
    for (const char* term : {"xterm", "xterm-256color", "screen", "tmux-256color", "dumb"}) {
        EXPECT_EQ(events(term, "\x1b[<35;52;13M\x1b[<32;300;200M\x1b[<0;1;1mq"), expected) << term;
    }
}

// What each SGR report tells of the mouse: presses, releases, motion with a
// button held or none, the four wheels, and Shift with the wheel.
TEST(TerminalMouseTest, ReportsTellButtonsDragsAndWheels) {
    std::string failure;
    TerminalInput input(-1, true, failure);
    std::string whyNot;
    ASSERT_TRUE(input.open(nullptr, whyNot)) << whyNot;
    using Action = PointerReport::Action;
    struct Case {
        const char* bytes;
        Action action;
        int button;
        bool shift;
    };
    const Case cases[] = {
        {"\x1b[<0;20;10M", Action::press, 1, false},   {"\x1b[<2;20;10M", Action::press, 3, false},
        {"\x1b[<32;21;10M", Action::motion, 1, false}, {"\x1b[<35;21;10M", Action::motion, 0, false},
        {"\x1b[<0;22;10m", Action::release, 1, false}, {"\x1b[<2;22;10m", Action::release, 3, false},
        {"\x1b[<64;20;10M", Action::wheel, 4, false},  {"\x1b[<65;20;10M", Action::wheel, 5, false},
        {"\x1b[<66;20;10M", Action::wheel, 6, false},  {"\x1b[<67;20;10M", Action::wheel, 7, false},
        {"\x1b[<68;20;10M", Action::wheel, 4, true},   {"\x1b[<69;20;10M", Action::wheel, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes + 1);
        input.takeBytes(c.bytes);
        input.forcePending();
        const std::optional<PointerReport> report = input.takePointer();
        ASSERT_TRUE(report);
        EXPECT_EQ(report->action, c.action);
        EXPECT_EQ(report->button, c.button);
        EXPECT_EQ(report->shift, c.shift);
        EXPECT_EQ(report->row, 10);
        EXPECT_FALSE(input.takeKey()) << "a report is never a key";
    }
}

ReadoutMark mark(int x, int point, int y) {
    return ReadoutMark{static_cast<std::int16_t>(x), static_cast<std::int16_t>(point), y};
}

// Two points, at columns 100 and 500, amplitude rows 10 and 180, phase
// rows 97 and 97, in the plot rectangle 48..588 x 8..186.
struct TwoPoints {
    ReadoutMark amplitude[2] = {mark(100, 1, 10), mark(500, 2, 180)};
    ReadoutMark phase[2] = {mark(100, 1, 97), mark(500, 2, 97)};
    float frequency[3] = {0, 10, 20};
    float amplitudeAsRead[3] = {0, 1, 2};
    float phaseAsRead[3] = {0, -1, -2};
    ReadoutTable table{48, 8, 588, 186, 2, 2, amplitude, phase, 2, frequency, amplitudeAsRead, phaseAsRead};
};

std::vector<int> bounds(const std::optional<CellPixels>& cell) {
    if (!cell) return {};
    return {cell->left, cell->top, cell->right, cell->bottom};
}

TEST(TerminalMouseTest, SymbolCellsPointAtTheirMiddleOrTheNearestPixelOfThePlot) {
    TwoPoints points;
    const PicturePlace place = symbolsPlace(PictureArea{80, 25}, 80, 30);
    EXPECT_EQ(place.readoutRow, 26);
    struct Case {
        int row, column;
        std::vector<int> cell;  // the cell's pixels: left, top, right, bottom
        int x, y;               // the pixel it points at
    };
    const Case cases[] = {
        {1, 1, {0, 0, 7, 7}, 4, 4},  // off the rectangle: its middle
        {13, 52, {408, 96, 415, 103}, 412, 100},
        {24, 74, {584, 184, 591, 191}, 588, 186},  // partly on it: its last column and row
        {25, 80, {632, 192, 639, 199}, 636, 196},
    };
    for (const Case& c : cases) {
        const std::optional<CellPixels> cell = pixelsOfCell(place, c.row, c.column);
        EXPECT_EQ(bounds(cell), c.cell) << c.row << "," << c.column;
        if (!cell) continue;
        const ScreenPixel pixel = pointedPixel(*cell, points.table);
        EXPECT_EQ((std::vector{pixel.x, pixel.y}), (std::vector{c.x, c.y})) << c.row << "," << c.column;
    }
    EXPECT_FALSE(pixelsOfCell(place, 26, 1));
    EXPECT_FALSE(pixelsOfCell(place, 1, 81));
    EXPECT_FALSE(pixelsOfCell(place, 0, 1));
    EXPECT_EQ(symbolsPlace(PictureArea{80, 25}, 80, 25).readoutRow, 0);
    // Too tall a terminal for the width: 40 cells across, 12 down.
    const PicturePlace narrow = symbolsPlace(PictureArea{40, 12}, 80, 30);
    EXPECT_EQ(bounds(pixelsOfCell(narrow, 1, 40)), (std::vector{624, 0, 639, 15}));
    EXPECT_FALSE(pixelsOfCell(narrow, 1, 41));
    EXPECT_EQ(narrow.readoutRow, 13);
}

TEST(TerminalMouseTest, LaidOutSymbolsMapByTheirPlaceScaleAndSharedRow) {
    // 100 x 30: the screen at scale 1 from cell column 11, row 3 (from 1).
    const PicturePlace centred = symbolsPlace(layoutSymbols(100, 30, 10, 20, nullptr, nullptr), 100, 30);
    EXPECT_EQ(bounds(pixelsOfCell(centred, 15, 62)), (std::vector{408, 96, 415, 103}));
    EXPECT_FALSE(pixelsOfCell(centred, 2, 50));
    EXPECT_FALSE(pixelsOfCell(centred, 15, 10));
    EXPECT_EQ(centred.readoutRow, 28);
    // 200 x 50: scale 2, a cell is 4 x 4 pixels.
    const PicturePlace twice = symbolsPlace(layoutSymbols(200, 50, 10, 20, nullptr, nullptr), 200, 50);
    EXPECT_EQ(bounds(pixelsOfCell(twice, 1, 21)), (std::vector{0, 0, 3, 3}));
    EXPECT_EQ(twice.readoutRow, 0);
    // 80 x 24 with rows 21 and 22 in terminal row 21.
    SymbolLayout shared = layoutSymbols(80, 24, 10, 20, nullptr, nullptr);
    shared.mergedRows = {21};
    const PicturePlace place = symbolsPlace(shared, 80, 24);
    EXPECT_EQ(bounds(pixelsOfCell(place, 20, 1)), (std::vector{0, 152, 7, 159}));
    EXPECT_EQ(bounds(pixelsOfCell(place, 21, 1)), (std::vector{0, 160, 7, 175}));
    EXPECT_EQ(bounds(pixelsOfCell(place, 24, 80)), (std::vector{632, 192, 639, 199}));
    EXPECT_FALSE(pixelsOfCell(place, 25, 1));
    // 80 x 22: rows 5 and 6, 12 and 13, 21 and 22 share terminal rows 5, 11 and 19.
    SymbolLayout three = layoutSymbols(80, 22, 10, 20, nullptr, nullptr);
    three.mergedRows = {5, 12, 21};
    const PicturePlace squeezed = symbolsPlace(three, 80, 22);
    EXPECT_EQ(bounds(pixelsOfCell(squeezed, 4, 1)), (std::vector{0, 24, 7, 31}));
    EXPECT_EQ(bounds(pixelsOfCell(squeezed, 5, 1)), (std::vector{0, 32, 7, 47}));
    EXPECT_EQ(bounds(pixelsOfCell(squeezed, 6, 1)), (std::vector{0, 48, 7, 55}));
    EXPECT_EQ(bounds(pixelsOfCell(squeezed, 11, 1)), (std::vector{0, 88, 7, 103}));
    EXPECT_EQ(bounds(pixelsOfCell(squeezed, 19, 1)), (std::vector{0, 160, 7, 175}));
    EXPECT_EQ(bounds(pixelsOfCell(squeezed, 22, 80)), (std::vector{632, 192, 639, 199}));
    EXPECT_FALSE(pixelsOfCell(squeezed, 23, 1));
}

TEST(TerminalMouseTest, ImageCellsMapByTheImagesPlaceAndScale) {
    // Cells of 10 x 20 pixels; the image from cell column 2, row 1 (from 0),
    // the screen 5 pixels into it at scale 2 (1280 x 800).
    ImageLayout layout;
    layout.column = 2;
    layout.row = 1;
    layout.width = 1290;
    layout.height = 800;
    layout.left = 5;
    layout.screenWidth = 1280;
    layout.screenHeight = 800;
    const PicturePlace place = imagePlace(layout, 10, 20, 140, 45);
    EXPECT_EQ(place.readoutRow, 42);  // the image ends on row 41
    EXPECT_EQ(bounds(pixelsOfCell(place, 2, 3)), (std::vector{0, 0, 1, 4}));
    EXPECT_FALSE(pixelsOfCell(place, 2, 2));  // left of the screen
    EXPECT_FALSE(pixelsOfCell(place, 1, 3));  // above it
    // Terminal pixel 841 across, 408 down: screen pixel 408, 97.
    EXPECT_EQ(bounds(pixelsOfCell(place, 21, 85)), (std::vector{407, 95, 411, 99}));
    EXPECT_EQ(bounds(pixelsOfCell(place, 41, 131)), (std::vector{637, 195, 639, 199}));
    EXPECT_FALSE(pixelsOfCell(place, 41, 132));  // right of it
    EXPECT_FALSE(pixelsOfCell(place, 42, 100));  // below it
    EXPECT_FALSE(pixelsOfCell(imagePlace(ImageLayout{}, 10, 20, 140, 45), 2, 3));
    EXPECT_EQ(imagePlace(layout, 10, 20, 140, 41).readoutRow, 0);
}

TEST(TerminalMouseTest, ReportsOnlyWhileThePlotShowsAndWritesOnlyWhatChanged) {
    TwoPoints points;
    TerminalReadout readout;
    const PicturePlace place = symbolsPlace(PictureArea{80, 25}, 80, 26);
    EXPECT_EQ(pointerAt(readout, 13, 13), "");  // nothing before the plot
    EXPECT_EQ(tableCame(readout, points.table), "");
    EXPECT_EQ(plotDrawn(readout, place), std::string(mouseReportingOn));
    // Column 13 covers pixels 96..103, the first point's column 100.
    const std::string firstPoint =
        "\x1b]2;bodeplot - point 1 of 2: f 10  A 1 dB  P -1 deg\x1b\\\x1b[26;1H\x1b[0;37;40m"
        "point 1 of 2: f 10  A 1 dB  P -1 deg\x1b[K";
    EXPECT_EQ(pointerAt(readout, 13, 13), firstPoint);
    EXPECT_EQ(pointerAt(readout, 12, 14), "");  // the same point
    // Drawn again (a resize, or a continue after a stop gave the terminal
    // back): reporting, title and row all afresh.
    EXPECT_EQ(plotDrawn(readout, place), std::string(mouseReportingOn));
    EXPECT_EQ(pointerAt(readout, 13, 13), firstPoint);
    EXPECT_EQ(pointerAt(readout, 13, 1), "\x1b]2;bodeplot\x1b\\\x1b[26;1H\x1b[0;37;40m\x1b[K");
    EXPECT_EQ(pointerAt(readout, 26, 1), "");  // below the picture: still nothing
    EXPECT_EQ(plotGone(readout), std::string(mouseReportingOff));
    EXPECT_EQ(pointerAt(readout, 13, 13), "");
    EXPECT_EQ(plotGone(readout), "");
}

// Among several files the file's name heads the title, at once and before
// every point; the plot before's table is gone with it.
TEST(TerminalMouseTest, TheFilesNameHeadsTheTitle) {
    TwoPoints points;
    TerminalReadout readout;
    const PicturePlace place = symbolsPlace(PictureArea{80, 25}, 80, 26);
    tableCame(readout, points.table);
    plotDrawn(readout, place);
    const ShownFile file{"dir/a.dat", false, 1, 5};
    EXPECT_EQ(fileNamed(readout, file), "\x1b]2;bodeplot - a.dat (2 of 5)\x1b\\");
    EXPECT_EQ(pointerAt(readout, 13, 13), "") << "no table until the new plot's";
    EXPECT_EQ(fileNamed(readout, file), "") << "unchanged";
    tableCame(readout, points.table);
    plotDrawn(readout, place);
    EXPECT_EQ(pointerAt(readout, 13, 13),
              "\x1b]2;bodeplot - a.dat (2 of 5) - point 1 of 2: f 10  A 1 dB  P -1 deg\x1b\\\x1b[26;1H\x1b[0;37;40m"
              "point 1 of 2: f 10  A 1 dB  P -1 deg\x1b[K");
    EXPECT_EQ(pointerAt(readout, 13, 1), "\x1b]2;bodeplot - a.dat (2 of 5)\x1b\\\x1b[26;1H\x1b[0;37;40m\x1b[K");
}

// One file alone is named too, from its first screen, and the pointer
// leaving the plot leaves its name; only the name is ever quoted.
TEST(TerminalMouseTest, OneFileAloneIsNamedToo) {
    TwoPoints points;
    TerminalReadout readout;
    const PicturePlace place = symbolsPlace(PictureArea{80, 25}, 80, 26);
    EXPECT_EQ(fileNamed(readout, ShownFile{"dir/one.dat", false, 0, 1}), "\x1b]2;bodeplot - one.dat\x1b\\");
    tableCame(readout, points.table);
    EXPECT_EQ(plotDrawn(readout, place), "\x1b]2;bodeplot - one.dat\x1b\\" + std::string(mouseReportingOn));
    EXPECT_NE(pointerAt(readout, 13, 13).find("\x1b]2;bodeplot - one.dat - point 1 of 2: f 10"), std::string::npos);
    EXPECT_EQ(pointerAt(readout, 13, 1), "\x1b]2;bodeplot - one.dat\x1b\\\x1b[26;1H\x1b[0;37;40m\x1b[K");
    TerminalReadout typed;
    EXPECT_EQ(fileNamed(typed, ShownFile{"a\x1b]0;b", true, 0, 1}), "\x1b]2;bodeplot - 'a'$'\\033'']0;b'\x1b\\");
}

// Paging with the pointer kept still over the plot: the next file's plot
// reads out the cell under it as soon as it shows, whichever of the plot
// and its table comes first. A redraw of the same plot waits for motion.
TEST(TerminalMouseTest, TheNextPlotReadsOutAStillPointerAtOnce) {
    TwoPoints points;
    const PicturePlace place = symbolsPlace(PictureArea{80, 25}, 80, 26);
    const std::string readout2 =
        "\x1b]2;bodeplot - b.dat (2 of 2) - point 1 of 2: f 10  A 1 dB  P -1 deg\x1b\\\x1b[26;1H\x1b[0;37;40m"
        "point 1 of 2: f 10  A 1 dB  P -1 deg\x1b[K";
    // Each drawing names the file in the title again.
    const std::string titleA = "\x1b]2;bodeplot - a.dat (1 of 2)\x1b\\",
                      titleB = "\x1b]2;bodeplot - b.dat (2 of 2)\x1b\\";
    for (const bool tableFirst : {true, false}) {
        TerminalReadout readout;
        fileNamed(readout, ShownFile{"a.dat", false, 0, 2});
        tableCame(readout, points.table);
        EXPECT_EQ(plotDrawn(readout, place), titleA + std::string(mouseReportingOn)) << "no pointer yet";
        EXPECT_NE(pointerAt(readout, 13, 13), "");
        EXPECT_EQ(plotGone(readout), std::string(mouseReportingOff));
        fileNamed(readout, ShownFile{"b.dat", false, 1, 2});
        std::string shown = tableFirst ? tableCame(readout, points.table) : plotDrawn(readout, place);
        EXPECT_EQ(shown, tableFirst ? "" : titleB) << tableFirst;
        shown = tableFirst ? plotDrawn(readout, place) : tableCame(readout, points.table);
        EXPECT_EQ(shown, (tableFirst ? titleB : "") + std::string(mouseReportingOn) + readout2) << tableFirst;
        EXPECT_EQ(pointerAt(readout, 13, 13), "") << "already shown";
        EXPECT_EQ(plotDrawn(readout, place), titleB + std::string(mouseReportingOn)) << "drawn again: the same table";
    }
}

}  // namespace
}  // namespace bodeplot
