// Reading the terminal's answers out of the input.
#include "platform/terminal/terminal_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bodeplot {
namespace {

// What the scanner passes on of `input`, fed whole or byte by byte (an
// answer split across reads is the same).
std::string scanned(const std::string& input, bool split, TerminalAnswers& answers, bool utf8 = true,
                    bool* holding = nullptr) {
    AnswerScanner scanner;
    scanner.setUtf8(utf8);
    std::string passedOn;
    if (split) {
        for (const char ch : input) scanner.feed(std::string_view(&ch, 1), answers, passedOn);
    } else {
        scanner.feed(input, answers, passedOn);
    }
    if (holding != nullptr) *holding = scanner.holding();
    return passedOn + scanner.release();
}

TEST(TerminalQueryTest, TheScannerTakesOutTheAnswersLibtermkeyCannotRead) {
    struct Case {
        std::string input;
        std::string passedOn;
        bool kitty;
        int sixelWidth, sixelHeight;
    };
    const std::vector<Case> cases = {
        {"\x1b_Gi=4207;OK\x1b\\", "", true, 0, 0},
        {"\x1b_Gi=4207;ENOTSUPPORTED:no\x1b\\", "", false, 0, 0},
        {"\x1b_Gi=99;OK\x1b\\", "", false, 0, 0},  // someone else's image
        {"\x1b[?2;0;1000;800S", "", false, 1000, 800},
        {"\x1b[?2;3;0S", "", false, 0, 0},  // an error status
        // The attributes, the cell size and keys go on to libtermkey.
        {"a\x1b[?62;4c\x1b[6;16;8tb", "a\x1b[?62;4c\x1b[6;16;8tb", false, 0, 0},
        {"\x1b[A\x1bOP\x1b"
         "x",
         "\x1b[A\x1bOP\x1bx", false, 0, 0},
        // Alt+_ followed by something that is no graphics answer.
        {"\x1b_x", "\x1b_x", false, 0, 0},
        {"x\x1b_Gi=4207;OK\x1b\\y\x1b[?2;0;640;480Sz", "xyz", true, 640, 480},
    };
    for (const Case& c : cases) {
        // Whole, and byte by byte: an answer split across reads is the same.
        for (const bool split : {false, true}) {
            TerminalAnswers answers;
            EXPECT_EQ(scanned(c.input, split, answers), c.passedOn) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.kitty, c.kitty) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.sixelMaxWidth, c.sixelWidth) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.sixelMaxHeight, c.sixelHeight) << testing::PrintToString(c.input);
        }
    }
}

TEST(TerminalQueryTest, AHeldEscapeIsReleasedAsTyped) {
    AnswerScanner scanner;
    TerminalAnswers answers;
    std::string passedOn;
    scanner.feed("q\x1b", answers, passedOn);
    EXPECT_EQ(passedOn, "q");
    EXPECT_TRUE(scanner.holding());
    EXPECT_EQ(scanner.release(), "\x1b");
    EXPECT_FALSE(scanner.holding());
    // A string that goes on too long is no answer, and no keys either.
    passedOn.clear();
    scanner.feed("\x1b_G" + std::string(300, 'x'), answers, passedOn);
    passedOn += scanner.release();
    EXPECT_EQ(passedOn, "");
    // Alt with "[" or "O" and nothing after: typed; an unfinished sequence
    // with more in it is dropped.
    for (const std::string typed : {"\x1b[", "\x1bO", "\x1b]", "\x1b\x1b"}) {
        scanner.feed(typed, answers, passedOn);
        EXPECT_EQ(scanner.release(), typed);
    }
    scanner.feed("\x1b[1;", answers, passedOn);
    EXPECT_EQ(scanner.release(), "");
    EXPECT_EQ(passedOn, "");
}

// Sequences that libtermkey misreads (a crash, or a read outside its
// tables) never reach it; the keys around them do.
TEST(TerminalQueryTest, OnlySequencesLibtermkeyReadsSafelyGoOn) {
    struct Case {
        std::string input;
        std::string passedOn;
        bool utf8 = true;
    };
    const std::vector<Case> cases = {
        // Intermediate bytes.
        {"a\x1b['Db", "ab"},
        {"\x1b[ D", ""},
        {"\x1b[#D", ""},
        {"\x1b[1'D", ""},
        {"\x1b[?2;0;-5;-5S", ""},  // a sixel answer with a sign
        // A private mark where no handler expects one.
        {"\x1b[?1A\x1b[>1;2c\x1b[=5D", ""},
        {"\x1b[1:2A\x1b[1;2?A", ""},
        // More parameters, or longer ones, than libtermkey holds.
        {"\x1b[" + std::string(16, ';') + "1A", ""},
        {"\x1b[" + std::string(15, ';') + "1A", "\x1b[" + std::string(15, ';') + "1A"},
        {"\x1b[1234567890A", ""},
        // A character key without its code.
        {"\x1b[;u\x1b[27;5~\x1b[27;5;~\x1b[027~", ""},
        {"\x1b[97;5u\x1b[27;5;97~", "\x1b[97;5u\x1b[27;5;97~"},
        // A control inside ends the sequence; Esc begins the next.
        {"\x1b[1\x1b[A", "\x1b[A"},
        {"\x1b[1\rx", "\rx"},
        // 8-bit CSI and SS3, and broken UTF-8, never go on.
        {"\x9b'D\x8f"
         "A",
         "'DA"},
        {"\xe2\x9b'D", "'D"},
        {"\xc3\xa9\xe2\x82\xac", "\xc3\xa9\xe2\x82\xac"},
        {"\xc0\xaf\xed\xa0\x80", ""},  // overlong, a surrogate
        {"\x9b'D\xe9", "'D\xe9", false},
        // OSC and DCS strings are dropped to their end.
        {"\x1b]52;c;SElKQUNL\x07q\x1bP1$r\x1b\\w", "qw"},
        // Keys, mouse reports and the answers libtermkey decodes go on.
        {"\x1b[1;5D\x1bOP\x1b[6~\x1b\x1b[A\x1bx", "\x1b[1;5D\x1bOP\x1b[6~\x1b\x1b[A\x1bx"},
        {"\x1b[<35;10;5M\x1b[?62;4c", "\x1b[<35;10;5M\x1b[?62;4c"},
        {"\x1b[<1;2M", ""},  // too few for a report
        // The old mouse report: three bytes as they come, kept printable.
        {"\x1b[M !\x9b\x1b[A", "\x1b[M !\x7f\x1b[A"},
    };
    for (const Case& c : cases) {
        for (const bool split : {false, true}) {
            TerminalAnswers answers;
            bool holding = true;
            EXPECT_EQ(scanned(c.input, split, answers, c.utf8, &holding), c.passedOn)
                << testing::PrintToString(c.input);
            EXPECT_FALSE(holding) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.sixelMaxWidth, 0);
        }
    }
}

TEST(TerminalQueryTest, AbsurdSizesAreNoAnswer) {
    TerminalAnswers answers;
    std::string passedOn;
    AnswerScanner scanner;
    scanner.feed("\x1b[?2;0;65535;65535S\x1b[?2;0;16385;100S\x1b[?2;0;0;100S", answers, passedOn);
    EXPECT_EQ(answers.sixelMaxWidth, 0);
    scanner.feed("\x1b[?2;0;16384;16384S", answers, passedOn);
    EXPECT_EQ(answers.sixelMaxWidth, 16384);
    for (const long height : {999L, 65L, 0L, -5L}) {
        const long cell[] = {6, height, 9};
        TerminalAnswers none;
        EXPECT_TRUE(takeCsiAnswer('t', cell, 3, none));
        EXPECT_EQ(none.cellHeight, 0) << height;
    }
    const long cell[] = {6, 64, 64};
    EXPECT_TRUE(takeCsiAnswer('t', cell, 3, answers));
    EXPECT_EQ(answers.cellWidth, 64);
    EXPECT_FALSE(believablePixels(65535, 65535));
    EXPECT_TRUE(believableCell(64, 1));
    EXPECT_FALSE(believableCell(999, 20));
}

TEST(TerminalQueryTest, CsiAnswers) {
    TerminalAnswers answers;
    const long sixel[] = {62, 1, 4, 22};
    EXPECT_TRUE(takeCsiAnswer('c' | '?' << 8, sixel, 4, answers));
    EXPECT_TRUE(answers.attributesSeen);
    EXPECT_TRUE(answers.sixels);
    TerminalAnswers plain;
    const long noSixel[] = {62, 22};
    EXPECT_TRUE(takeCsiAnswer('c' | '?' << 8, noSixel, 2, plain));
    EXPECT_FALSE(plain.sixels);
    const long cell[] = {6, 17, 9};
    EXPECT_TRUE(takeCsiAnswer('t', cell, 3, answers));
    EXPECT_EQ(answers.cellWidth, 9);
    EXPECT_EQ(answers.cellHeight, 17);
    const long cursor[] = {3, 4};
    EXPECT_FALSE(takeCsiAnswer('R', cursor, 2, answers));
    // The queries end with the attributes, which every terminal answers.
    const std::string queries = terminalQueries(true);
    EXPECT_EQ(queries.substr(queries.size() - 3), "\x1b[c");
    EXPECT_NE(queries.find("\x1b[16t"), std::string::npos);
    EXPECT_EQ(terminalQueries(false).find("\x1b[16t"), std::string::npos);
}

}  // namespace
}  // namespace bodeplot
