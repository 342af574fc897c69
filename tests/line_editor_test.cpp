// The line editor: the item a typed line holds, the keys that edit the
// line, and the prompt and line on the text screen.
#include "screen/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console_checks.h"

namespace bodeplot {
namespace {

using testkit::rowText;

// Joins the GoogleTest fixture with the typing console, whose console, screen, display and type()
// the tests use directly.
struct LineEditorTest : ::testing::Test, testkit::TypingConsole {};

// Blanks around the item go, blanks inside it stay. A quote that comes first after leading blanks
// protects commas and may stay unclosed, but anything except blanks after its closing quote
// refuses the line. Further in, as in a"b, a quote is an ordinary character.
TEST(ExtractItemTest, Table) {
    struct Case {
        const char* line;
        const char* item;  // nullptr: "Redo from start"
    };
    const Case cases[] = {
        {"", ""},
        {"    ", ""},
        {"data.dat", "data.dat"},
        {"  data.dat   ", "data.dat"},
        {"a b", "a b"},
        {"a,b", nullptr},
        {"a,", nullptr},
        {",", nullptr},
        {"\"a,b\"", "a,b"},
        {"  \"x y\"  ", "x y"},
        {"\"open", "open"},
        {"\"a\"b", nullptr},
        {"\"a\",", nullptr},
        {"a\"b", "a\"b"},
    };
    for (const Case& c : cases) {
        const auto item = extractItem(c.line);
        if (c.item == nullptr) {
            EXPECT_FALSE(item) << "[" << c.line << "]";
        } else {
            // ASSERT leaves the test here, since the next line dereferences the item.
            ASSERT_TRUE(item) << "[" << c.line << "]";
            EXPECT_EQ(*item, c.item) << "[" << c.line << "]";
        }
    }
}

struct EditCase {
    const char* name;
    const char* keys;
    const char* entered;
};
// How GoogleTest shows a case: the keys and the line they give.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.keys << " gives \"" << c.entered << '"'; }

class LineEditorKeysTest : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(LineEditorKeysTest, KeysGiveTheLine) {
    type(GetParam().keys);
    EXPECT_EQ(readLineWithPrompt(console, "P"), GetParam().entered);
    // The read puts "? " after the prompt. Comparing the whole row also catches erased characters
    // left on the screen.
    EXPECT_EQ(rowText(screen, 1), std::string("P? ") + GetParam().entered);
    EXPECT_EQ(screen.cursor.row, 2);
    EXPECT_EQ(screen.cursor.column, 1);
}

// In CtrlLeftGoesAWordBack the cursor moves from the end to the t of three, then to the t of two,
// which X overwrites. In "ab\tc" two characters precede the tab, so six blanks bring c to offset
// 8. The last argument names each test after its case, so the names must be unique and hold no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, LineEditorKeysTest,
    ::testing::Values(EditCase{"EnterEndsTheLine", "abc\\r", "abc"},
                      EditCase{"TypingOverwrites", "abc\\{Left}\\{Left}X\\r", "aXc"},
                      EditCase{"InsertWithIns", "abc\\{Left}\\{Left}\\{Ins}X\\r", "aXbc"},
                      EditCase{"BackspaceErasesLeft", "abc\\b\\r", "ab"},
                      EditCase{"BackspaceAtTheStartDoesNothing", "abc\\{Home}\\b\\r", "abc"},
                      EditCase{"DelErasesAtTheCursor", "abc\\{Home}\\{Del}\\r", "bc"},
                      EditCase{"DelAtTheEndDoesNothing", "abc\\{End}\\{Del}\\r", "abc"},
                      EditCase{"CtrlEndErasesToTheEnd", "abc\\{Home}\\{Right}\\{CtrlEnd}\\r", "a"},
                      EditCase{"EscErasesTheLine", "abc\\edef\\r", "def"},
                      EditCase{"EndGoesPastTheLastCharacter", "abc\\{Home}\\{End}d\\r", "abcd"},
                      EditCase{"CtrlLeftGoesAWordBack", "one two three\\{CtrlLeft}\\{CtrlLeft}X\\r", "one Xwo three"},
                      EditCase{"CtrlRightGoesAWordOn", "one two three\\{Home}\\{CtrlRight}X\\r", "one Xwo three"},
                      EditCase{"CtrlRightFromTheLastWordGoesToTheEnd", "one two\\{Home}\\{CtrlRight}\\{CtrlRight}X\\r",
                               "one twoX"},
                      EditCase{"TabGoesToTheNextEighthColumn", "ab\\tc\\r", "ab      c"},
                      EditCase{"TabAtAMultipleOfEightIsAFullTab", "abcdefgh\\tc\\r", "abcdefgh        c"},
                      EditCase{"OtherKeysDoNothing", "abc\\{F1}\\{Up}\\{PgDn}\\r", "abc"},
                      EditCase{"ControlCharactersAreDropped", "a\\x01b\\r", "ab"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(LineEditorTest, PromptIsWrittenWithoutTheFitRuleAndTypingWraps) {
    screen.cursor = {18, 1};
    type(std::string(50, 'n') + "\\r");
    // The prompt has 38 characters and "? " makes 40, so 40 of the 50 typed characters fill row 18
    // and ten wrap onto row 19. Enter then leaves the cursor on row 20.
    EXPECT_EQ(readLineWithPrompt(console, "Name of input file (D:\\Path\\Name.ext) "), std::string(50, 'n'));
    EXPECT_EQ(rowText(screen, 18), "Name of input file (D:\\Path\\Name.ext) ? " + std::string(40, 'n'));
    EXPECT_EQ(rowText(screen, 19), std::string(10, 'n'));
    EXPECT_EQ(screen.cursor.row, 20);
}

TEST_F(LineEditorTest, NameOfFortyCharactersEndsOnTheNextRow) {
    screen.cursor = {18, 1};
    type(std::string(40, 'n') + "\\r");
    // 38 + 2 + 40 characters fill the row exactly to column 80. Enter must give one line end from
    // there, not one for the full row and another for the key.
    readLineWithPrompt(console, std::string(38, 'p'));
    EXPECT_EQ(screen.cursor.row, 19);
    EXPECT_EQ(screen.cursor.column, 1);
}

TEST_F(LineEditorTest, LongLineScrollsTheTextArea) {
    screen.cursor = {24, 1};
    printText(console, "top");
    screen.cursor = {24, 41};
    // From column 41, "? " and 38 characters reach column 80; the other 62 go on the next row.
    type(std::string(100, 'z') + "\\r");
    EXPECT_EQ(readLineWithPrompt(console, "").size(), 100u);
    // Typing scrolls once to reach a second row, Enter's line end once more.
    EXPECT_EQ(rowText(screen, 22), "top" + std::string(37, ' ') + "? " + std::string(38, 'z'));
    EXPECT_EQ(rowText(screen, 23), std::string(62, 'z'));
    EXPECT_EQ(screen.cursor.row, 24);
}

TEST_F(LineEditorTest, LineIsLimitedTo255CharactersWithTheBell) {
    // The line is full at 255 characters. Overwriting the first with b still works because the
    // length stays the same, while the inserted c and the tab would lengthen it and are refused.
    type(std::string(256, 'a') + "\\{Home}b\\{Ins}c\\t\\r");
    const std::string line = readLineWithPrompt(console, "");
    EXPECT_EQ(line, "b" + std::string(254, 'a'));
    EXPECT_EQ(display.bellCount(), 3) << "the 256th character, the inserted c and the tab";
}

TEST_F(LineEditorTest, RedoFromStartAsksAgainBelow) {
    screen.cursor = {18, 1};
    // The comma refuses the first line, which stays on row 18. The message follows an empty row,
    // and the whole prompt is shown again for the second line.
    type("a,b\\rok\\r");
    EXPECT_EQ(readLineWithPrompt(console, "Name "), "ok");
    EXPECT_EQ(rowText(screen, 18), "Name ? a,b");
    EXPECT_EQ(rowText(screen, 19), "");
    EXPECT_EQ(rowText(screen, 20), "Redo from start");
    EXPECT_EQ(rowText(screen, 21), "Name ? ok");
}

}  // namespace
}  // namespace bodeplot
