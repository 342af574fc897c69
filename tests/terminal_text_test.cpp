/*
 * Checks the text sent to the terminal, the plain text copy of the screen, the notice for a small
 * terminal and the test of the locale for UTF-8. A DrawnText carries what was drawn from one
 * update to the next, so the tests of changes make a full draw first and compare only what
 * follows. The escape sequences are compared exactly, their order included.
 */
#include "platform/terminal/terminal_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace bodeplot {
namespace {

TextScreen blankScreen() {
    TextScreen s;
    clearTextScreen(s);
    return s;
}

TEST(TerminalTextTest, FirstDrawWritesEveryRowAndPlacesTheCursor) {
    TextScreen s = blankScreen();
    putCell(s, 4, 1, '*');
    s.cursor = {18, 41};
    DrawnText drawn;
    const std::string out = textScreenUpdate(drawn, s, true);
    for (int row = 1; row <= screenRows; ++row) {
        EXPECT_NE(out.find("\x1b[" + std::to_string(row) + ";1H"), std::string::npos) << "row " << row;
    }
    EXPECT_NE(out.find("\x1b[4;1H*"), std::string::npos);
    // The last 14 characters are the 8 that place the cursor and the 6 that show it; a position
    // with fewer digits needs a smaller count.
    EXPECT_EQ(out.substr(out.size() - 14), "\x1b[18;41H\x1b[?25h");
    EXPECT_TRUE(drawn.valid);
}

TEST(TerminalTextTest, LaterDrawsWriteOnlyWhatChanged) {
    TextScreen s = blankScreen();
    DrawnText drawn;
    textScreenUpdate(drawn, s, true);
    EXPECT_EQ(textScreenUpdate(drawn, s, true), "");

    putCell(s, 5, 10, 'Z');
    putCell(s, 5, 12, 'Y');
    s.cursor = {5, 13};
    // Column 11 did not change but is sent as the blank between Z and Y, so one cursor move serves
    // both cells. The cursor is hidden while text is written.
    EXPECT_EQ(textScreenUpdate(drawn, s, true), "\x1b[?25l\x1b[5;10HZ Y\x1b[5;13H\x1b[?25h");

    s.cursor = {6, 1};
    EXPECT_EQ(textScreenUpdate(drawn, s, true), "\x1b[6;1H\x1b[?25h");
}

TEST(TerminalTextTest, TwentyFourRowsShowTheRowsThatHoldTheCursor) {
    struct Case {
        int cursorRow, terminalRows, top;
    };
    // The top is the cursor's row less the terminal's rows plus one, but at least 1: row 18 on 12
    // rows gives 7, so rows 7 to 18 show.
    const Case cases[] = {
        {18, 25, 1},
        {25, 40, 1},  // all of it fits
        {1, 24, 1},
        {18, 24, 1},
        {24, 24, 1},
        {25, 24, 2},
        // Fewer rows: the cursor's row and those above it.
        {18, 23, 1},
        {22, 23, 1},
        {24, 23, 2},
        {18, 12, 7},
        {22, 12, 11},
        {3, 12, 1},
        {25, 12, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textViewTop(c.cursorRow, c.terminalRows), c.top) << c.cursorRow << " in " << c.terminalRows;
    }

    // Rows 2 to 25 on a terminal's rows 1 to 24, the cursor with them; a
    // view of other rows is drawn in full, not as a change.
    TextScreen s = blankScreen();
    putCell(s, 2, 1, 'A');
    putCell(s, 25, 80, 'Z');
    s.cursor = {25, 3};
    DrawnText drawn;
    textScreenUpdate(drawn, s, true);
    // The last two arguments are the first screen row shown and the terminal's rows. Screen row 25
    // lands on terminal row 24, so nothing may address row 25.
    const std::string out = textScreenUpdate(drawn, s, true, 2, 24);
    EXPECT_NE(out.find("\x1b[1;1HA"), std::string::npos);
    EXPECT_NE(out.find("\x1b[24;1H"), std::string::npos);
    EXPECT_EQ(out.find("\x1b[25;"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 13), "\x1b[24;3H\x1b[?25h");
    EXPECT_EQ(textScreenUpdate(drawn, s, true, 2, 24), "");
}

TEST(TerminalTextTest, AFilledRowShowsTheCursorOnColumn80) {
    TextScreen s = blankScreen();
    DrawnText drawn;
    textScreenUpdate(drawn, s, true);
    s.cursor = {3, 81};
    EXPECT_EQ(textScreenUpdate(drawn, s, true), "\x1b[3;80H\x1b[?25h");
}

TEST(TerminalTextTest, CellsOutsidePrintableAscii) {
    TextScreen s = blankScreen();
    DrawnText drawn;
    textScreenUpdate(drawn, s, true);
    // The byte 0xE9 goes out as C3 A9 when the third argument is true, for UTF-8, and unchanged
    // when it is false.
    putCell(s, 1, 1, static_cast<char>(0xE9));
    putCell(s, 1, 2, '\x07');  // a control character shows as a blank
    EXPECT_EQ(textScreenUpdate(drawn, s, true), "\x1b[?25l\x1b[1;1H\xc3\xa9 \x1b[1;1H\x1b[?25h");
    // This needs a record of its own: the first one already holds these cells and would not have
    // them sent again.
    DrawnText raw;
    textScreenUpdate(raw, blankScreen(), false);
    EXPECT_EQ(textScreenUpdate(raw, s, false), "\x1b[?25l\x1b[1;1H\xe9 \x1b[1;1H\x1b[?25h");
}

TEST(TerminalTextTest, PlainTextRowsTrimBlanksAndTrailingEmptyRows) {
    TextScreen s = blankScreen();
    EXPECT_EQ(plainTextRows(s), "");
    writeCharacters(s, "first  ");
    // Row 2 stays empty but still gives a line, since text follows it. The four blanks before
    // column 5 are kept; only those at the end of a row go.
    s.cursor = {3, 5};
    writeCharacters(s, "third");
    EXPECT_EQ(plainTextRows(s), "first\n\n    third\n");
}

// The text on screen, its lines joined by blanks, and the longest line.
std::pair<std::string, std::size_t> noticeText(const std::string& notice) {
    std::string joined;
    std::size_t longest = 0;
    std::size_t at = 0;
    // A line of the notice starts right after a cursor move to column 1 and runs to the next
    // escape or the end of the string.
    while ((at = notice.find(";1H", at)) != std::string::npos) {
        at += 3;
        const std::size_t end = std::min(notice.find('\x1b', at), notice.size());
        const std::string line = notice.substr(at, end - at);
        longest = std::max(longest, line.size());
        joined += (joined.empty() ? "" : " ") + line;
    }
    return {joined, longest};
}

TEST(TerminalTextTest, SmallTerminalNoticeFitsTheTerminal) {
    const std::string full = "bodeplot needs a terminal of at least 80 x 12 characters (this one is 60 x 20)";
    const auto [joined, longest] = noticeText(smallTerminalNotice(60, 20));
    EXPECT_EQ(joined, full);
    EXPECT_LE(longest, 60u);
    EXPECT_EQ(smallTerminalNotice(60, 20).substr(0, 4), "\x1b[?2");

    const auto [narrow, narrowLongest] = noticeText(smallTerminalNotice(5, 40));
    EXPECT_LE(narrowLongest, 5u);
    EXPECT_NE(narrow.find("bodep lot"), std::string::npos);  // a word too long is cut

    // The second line, "terminal of at least", is exactly 20 characters, so a line may fill the
    // whole width.
    const auto [few, fewLongest] = noticeText(smallTerminalNotice(20, 2));
    EXPECT_EQ(few, "bodeplot needs a terminal of at least");  // two rows only
    EXPECT_LE(fewLongest, 20u);
}

TEST(TerminalTextTest, LocaleIsUtf8) {
    struct Case {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool utf8;
    };
    // The first variable that is set decides, in the order of the fields: C in lcAll gives false
    // although lang names UTF-8. With none set the answer is false.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", true},  {nullptr, nullptr, "C.utf8", true},   {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},       {"C", nullptr, "en_US.UTF-8", false}, {"", "de_DE.UTF-8", "C", true},
        {nullptr, "POSIX", "en_US.UTF-8", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(localeIsUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace bodeplot
