// The console's rules on the text screen model: cursor, line end, scroll,
// the fit rule, tabTo, the line editor and the reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console_checks.h"
#include "core/run_end.h"
#include "picture_checks.h"
#include "platform/headless/headless_display.h"
#include "screen/console.h"
#include "screen/line_editor.h"

namespace bodeplot {
namespace {

using testkit::cellsShow;
using testkit::rowText;

// Each test puts keys or a cursor position into a console, calls it, and then reads the cells and
// the cursor it leaves. Keys are queued with type() before the call that uses them. A run ends by
// throwing RunEnded, so the screen can still be examined afterwards. A report discards what was
// typed ahead, so a queued key cannot answer its key wait; the tests of that wait use FakeDisplay,
// whose key arrives only after the discard.
struct ConsoleTest : ::testing::Test, testkit::TypingConsole {};

TEST_F(ConsoleTest, EightyCharactersAndALineEndTakeOneRow) {
    // The 80 characters leave the cursor at column 81 with the wrap still pending, so the line end
    // moves down once, to row 2, and leaves no blank row.
    printLine(console, std::string(80, '*'));
    EXPECT_EQ(screen.cursor.row, 2);
    EXPECT_EQ(screen.cursor.column, 1);
    printText(console, std::string(80, 'x'));
    EXPECT_EQ(screen.cursor.row, 2);
    EXPECT_EQ(screen.cursor.column, 81) << "a filled row leaves the cursor beyond column 80";
    printText(console, "y");
    EXPECT_EQ(rowText(screen, 3), "y") << "the next character goes to the next row";
}

TEST_F(ConsoleTest, FitRuleStartsALongTextOnANewRow) {
    // 75 dashes leave five columns free: "12345" ends in column 80 and fits, while "123456" would
    // need column 81 and so moves whole to row 2.
    printText(console, std::string(75, '-'));
    printText(console, "12345");  // exactly fills the row
    EXPECT_EQ(screen.cursor.row, 1);
    printText(console, "");  // an empty string never ends a line
    EXPECT_EQ(screen.cursor.row, 1);
    clearScreen(console);
    printText(console, std::string(75, '-'));
    printText(console, "123456");
    EXPECT_EQ(rowText(screen, 2), "123456");
    clearScreen(console);
    printText(console, std::string(100, 'a'));  // from column 1 it is written in place, wrapping
    EXPECT_EQ(rowText(screen, 1), std::string(80, 'a'));
    EXPECT_EQ(rowText(screen, 2), std::string(20, 'a'));
}

TEST_F(ConsoleTest, TextAreaScrollsAndRow25StaysPut) {
    screen.cells[24].fill('#');
    for (int i = 1; i <= 24; ++i) printLine(console, "line " + std::to_string(i));
    EXPECT_EQ(rowText(screen, 1), "line 2");
    EXPECT_EQ(rowText(screen, 23), "line 24");
    EXPECT_EQ(rowText(screen, 24), "");
    EXPECT_EQ(rowText(screen, 25), std::string(80, '#'));
    EXPECT_EQ(screen.cursor.row, 24);

    screen.cursor = {25, 1};  // a line end on row 25 scrolls too, and lands on row 24
    lineEnd(screen);
    EXPECT_EQ(rowText(screen, 1), "line 3");
    EXPECT_EQ(screen.cursor.row, 24);
    EXPECT_EQ(rowText(screen, 25), std::string(80, '#'));
}

TEST_F(ConsoleTest, TabToTargetsAndLineEnds) {
    struct Case {
        int fromColumn;
        std::int16_t n;
        int rowAfter;
        int columnAfter;
    };
    // A target below 1 counts as 1, and 85 wraps to 5 while 80 stays 80. A cursor beyond the
    // target goes to the next row (35 to 30), and one exactly on it stays. Column 81 is beyond 80,
    // so {81, 80} goes down too.
    const Case cases[] = {
        {1, 30, 1, 30}, {35, 30, 2, 30}, {30, 30, 1, 30}, {5, 0, 2, 1},  {5, -7, 2, 1},
        {1, 85, 1, 5},  {1, 80, 1, 80},  {81, 80, 2, 80}, {10, 1, 2, 1}, {1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        clearScreen(console);
        screen.cells[0].fill('x');
        screen.cursor = {1, c.fromColumn};
        tabTo(console, c.n);
        EXPECT_EQ(screen.cursor.row, c.rowAfter) << "from " << c.fromColumn << " tab " << c.n;
        EXPECT_EQ(screen.cursor.column, c.columnAfter) << "from " << c.fromColumn << " tab " << c.n;
        // The blanks replace the x's from the old cursor up to the column before the target.
        if (c.rowAfter == 1) {
            for (int col = c.fromColumn; col < c.columnAfter; ++col) EXPECT_EQ(cellAt(screen, 1, col), ' ');
        }
    }
}

TEST_F(ConsoleTest, TabFromColumn1WritesTwentyNineBlanks) {
    screen.cells[0].fill('x');
    tabTo(console, 30);
    EXPECT_EQ(rowText(screen, 1).substr(0, 30), std::string(29, ' ') + "x");
}

TEST_F(ConsoleTest, PollKeyGivesCharactersAndScanCodesInOrder) {
    type("q\\{Left}\\{F10}\\{Break}");
    const auto expectKey = [&](KeyKind kind, std::uint8_t code) {
        const Key key = pollKey(console);
        EXPECT_EQ(key.kind, kind);
        EXPECT_EQ(key.code, code);
    };
    expectKey(KeyKind::character, 'q');
    expectKey(KeyKind::extended, scan::left);
    expectKey(KeyKind::extended, scan::f10);
    expectKey(KeyKind::breakKey, 0);
    EXPECT_THROW(pollKey(console), RunEnded) << "a used-up script ends the run";
}

TEST_F(ConsoleTest, FatalErrorAfterTheNameLeavesRow19Empty) {
    // Enter after the name moves the cursor to row 19. The report then starts with a line end of
    // its own, which is what leaves that row blank.
    screen.cursor = {18, 1};
    type("x.dat\\rk");
    readLineWithPrompt(console, "Name ");
    EXPECT_THROW(reportFatalError(console, "File not found"), RunEnded);
    EXPECT_EQ(rowText(screen, 19), "");
    EXPECT_EQ(rowText(screen, 20), "File not found in module KAVRIN   at address 0000:0000");
    EXPECT_EQ(rowText(screen, 21), "");
    EXPECT_EQ(rowText(screen, 22), "Hit any key to return to system");
    // The "k" was typed ahead, so the report discarded it and the headless
    // keyboard, used up, ended the run in the key wait.
    EXPECT_EQ(screen.cursor.row, 22);
    // The prompt is 31 characters long, so column 32 shows that no line end followed it.
    EXPECT_EQ(screen.cursor.column, 32);
}

TEST_F(ConsoleTest, StopAfterAMessageOnRow19) {
    screen.cursor = {19, 1};
    printLine(console, "Error !!! Frequency must be greater than Zero!");
    type("k");
    EXPECT_THROW(stopProgram(console), RunEnded);
    EXPECT_EQ(rowText(screen, 20), "");
    EXPECT_EQ(rowText(screen, 21), "");
    EXPECT_EQ(rowText(screen, 22), "STOP in module KAVRIN   at address 0000:0000");
    // Row 24 is the last row that scrolls, so a line end after the prompt would have moved all
    // these lines up by one.
    EXPECT_EQ(rowText(screen, 24), "Hit any key to return to system");
}

TEST_F(ConsoleTest, KeysTypedBeforeTheReportAreDiscarded) {
    type("abc");
    EXPECT_THROW(reportFatalError(console, "Overflow"), RunEnded);
    EXPECT_EQ(screen.cursor.column, 32) << "no key was left, so the key wait itself ended the run";
}

TEST_F(ConsoleTest, BreakWritesAtTheEndOfTheTypedText) {
    // Home takes the editing cursor back to the start of the typed text, so a break written at
    // that cursor would overwrite it.
    type("abcdef\\{Home}\\{Break}k");
    EXPECT_THROW(readLineWithPrompt(console, "P"), RunEnded);
    EXPECT_EQ(rowText(screen, 1), "P? abcdef*Break*");
    EXPECT_EQ(rowText(screen, 2), "Hit any key to return to system");

    clearScreen(console);
    type("ab\\x03");
    EXPECT_THROW(readLineWithPrompt(console, "P"), RunEnded);
    EXPECT_EQ(rowText(screen, 1), "P? ab*Break*") << "Ctrl+C typed as a character breaks too";
}

// A display with a person who presses a key once the report asks for one,
// or (redirected) one whose console is not a person: reports then do not wait.
class FakeDisplay final : public Display {
public:
    explicit FakeDisplay(bool isRedirected) : isRedirected_(isRedirected) {}
    void present(const TextScreen&, const GraphicsScreen*) override {}
    // Gives a single key after a discard and the end of input otherwise, so a report that reads
    // before it discards gets no key.
    Key readKey(int) override {
        if (keyWaiting_) {
            keyWaiting_ = false;
            return characterKey(' ');
        }
        return {KeyKind::endOfInput, 0};
    }
    void waitForInput(int) override {}
    void discardTypedKeys() override { keyWaiting_ = true; }
    void bell() override {}
    void pause(int) override { ++pauses; }
    bool redirected() const override { return isRedirected_; }
    void returnToStartMode(const TextScreen&, const GraphicsScreen*) override { ++ends; }
    int pauses = 0;
    int ends = 0;

private:
    bool isRedirected_;
    bool keyWaiting_ = false;
};

TEST(ReportKeyWaitTest, TheKeyIsFollowedByALineEnd) {
    FakeDisplay display(false);
    Console console(display);
    EXPECT_THROW(reportFatalError(console, "Overflow"), RunEnded);
    // From row 1 the report leaves a blank row, writes the message on row 2, leaves another blank
    // row and asks on row 4. The line end after the key then gives row 5, column 1.
    EXPECT_EQ(rowText(console.text, 4), "Hit any key to return to system");
    EXPECT_EQ(console.text.cursor.row, 5);
    EXPECT_EQ(console.text.cursor.column, 1);
    EXPECT_EQ(display.pauses, 1);
    EXPECT_EQ(display.ends, 1);
}

TEST(RedirectedConsoleTest, ReportDoesNotWait) {
    FakeDisplay display(true);
    Console console(display);
    console.text.cursor = {19, 1};
    EXPECT_THROW(reportFatalError(console, "Input past end of file"), RunEnded);
    EXPECT_EQ(rowText(console.text, 20), "Input past end of file in module KAVRIN   at address 0000:0000");
    // With the message on row 20 the prompt would stand here. The display still returns to its
    // start mode once, but without a pause.
    EXPECT_EQ(rowText(console.text, 22), "");
    EXPECT_EQ(display.pauses, 0);
    EXPECT_EQ(display.ends, 1);
}

TEST(ReportOnGraphicsScreenTest, WrittenAtTheGraphicsCursor) {
    FakeDisplay display(true);
    Console console(display);
    console.graphicsShowing = true;
    // Starting at column 4 shows that the report first ends the current line; the line end after
    // the message then gives row 22.
    console.graphics.cursor = {20, 4};
    EXPECT_THROW(reportFatalError(console, "Illegal function call"), RunEnded);
    EXPECT_EQ(console.graphics.cursor.row, 22);
    EXPECT_TRUE(cellsShow(console.graphics, 21, 1, "Illegal function call in module KAVRIN   at address 0000:0000"))
        << "the report is drawn from row 21, column 1";
    EXPECT_EQ(rowText(console.text, 21), "") << "the text screen is not written";
}

}  // namespace
}  // namespace bodeplot
