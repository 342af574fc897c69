#include "platform/terminal_mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(TerminalMouseTest, ACellPointsAtItsMiddleOrTheNearestPixelOfThePlot) {
    TwoPoints points;
    const PicturePlace place{1, 1, 80, 25, 80, 30};
    struct Case {
        int row, column;
        int left, top, right, bottom;  // the cell's pixels
        int x, y;                      // the pixel it points at
    };
    const Case cases[] = {
        {1, 1, 0, 0, 7, 7, 4, 4},  // off the rectangle: its middle
        {13, 52, 408, 96, 415, 103, 412, 100},
        {24, 74, 584, 184, 591, 191, 588, 186},  // partly on it: its last column and row
        {25, 80, 632, 192, 639, 199, 636, 196},
    };
    for (const Case& c : cases) {
        const std::optional<CellPixels> cell = pixelsOfCell(place, c.row, c.column);
        ASSERT_TRUE(cell) << c.row << "," << c.column;
        EXPECT_EQ((std::vector{cell->left, cell->top, cell->right, cell->bottom}),
                  (std::vector{c.left, c.top, c.right, c.bottom}));
        const ScreenPixel pixel = pointedPixel(*cell, points.table);
        EXPECT_EQ((std::vector{pixel.x, pixel.y}), (std::vector{c.x, c.y})) << c.row << "," << c.column;
    }
    EXPECT_FALSE(pixelsOfCell(place, 26, 1));
    EXPECT_FALSE(pixelsOfCell(place, 1, 81));
    EXPECT_FALSE(pixelsOfCell(place, 0, 1));
    // A picture narrower than the terminal, further in and down: 40 cells.
    const PicturePlace inset{3, 5, 40, 12, 80, 30};
    const std::optional<CellPixels> cell = pixelsOfCell(inset, 3, 44);
    ASSERT_TRUE(cell);
    EXPECT_EQ((std::vector{cell->left, cell->top, cell->right, cell->bottom}), (std::vector{624, 0, 639, 15}));
    EXPECT_FALSE(pixelsOfCell(inset, 3, 4));
    EXPECT_EQ(readoutRow(inset), 15);
    EXPECT_EQ(readoutRow(PicturePlace{1, 1, 80, 25, 80, 25}), 0);
}

TEST(TerminalMouseTest, ReportsOnlyWhileThePlotShowsAndWritesOnlyWhatChanged) {
    TwoPoints points;
    TerminalReadout readout;
    const PicturePlace place{1, 1, 80, 25, 80, 26};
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

}  // namespace
}  // namespace bodeplot
