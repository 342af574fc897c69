// Reading the terminal's answers out of the input.
#include "platform/terminal/terminal_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace bodeplot {
namespace {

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
        {"\x1b[A\x1bOP\x1b" "x", "\x1b[A\x1bOP\x1bx", false, 0, 0},
        // Alt+_ followed by something that is no graphics answer.
        {"\x1b_x", "\x1b_x", false, 0, 0},
        {"x\x1b_Gi=4207;OK\x1b\\y\x1b[?2;0;640;480Sz", "xyz", true, 640, 480},
    };
    for (const Case& c : cases) {
        // Whole, and byte by byte: an answer split across reads is the same.
        for (const bool split : {false, true}) {
            AnswerScanner scanner;
            TerminalAnswers answers;
            std::string passedOn;
            if (split) {
                for (const char ch : c.input) scanner.feed(std::string_view(&ch, 1), answers, passedOn);
            } else {
                scanner.feed(c.input, answers, passedOn);
            }
            passedOn += scanner.release();
            EXPECT_EQ(passedOn, c.passedOn) << testing::PrintToString(c.input);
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
    // A string that goes on too long is no answer.
    passedOn.clear();
    scanner.feed("\x1b_G" + std::string(300, 'x'), answers, passedOn);
    passedOn += scanner.release();
    EXPECT_EQ(passedOn, "\x1b_G" + std::string(300, 'x'));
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
