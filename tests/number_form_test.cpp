#include "screen/number_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "console_checks.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {
namespace {

struct Shown {
    float value;
    const char* text;  // sign place and body
};

void expectShown(const Shown& shown) { EXPECT_EQ(formatNumber(shown.value), shown.text) << "value " << shown.value; }

TEST(FormatNumberTest, WorkedExamples) {
    struct Example {
        float value;
        const char* text;
        std::size_t lengthWritten;  // the text and the blank printNumber adds
    };
    const Example examples[] = {
        {0.0f, " 0", 3},
        {-0.0f, " 0", 3},
        {1.0f, " 1", 3},
        {-1.0f, "-1", 3},
        {0.5f, " .5", 4},
        {0.1f, " .1", 4},
        {0.01f, " .01", 5},
        {-20.25f, "-20.25", 7},
        {100.0f, " 100", 5},
        {123.4567f, " 123.4567", 10},
        {3.1415927f, " 3.141593", 10},
        {2.0f / 3.0f, " .6666667", 10},
        {1000000.0f, " 1000000", 9},
        {9999999.0f, " 9999999", 9},
        {1234567.5f, " 1234568", 9},
        {10000000.0f, " 1E+07", 7},
        {12345678.0f, " 1.234568E+07", 14},
        {25000000.0f, " 2.5E+07", 9},
        {0.0012345f, " .0012345", 10},
        {0.001234567f, " 1.234567E-03", 14},
        {0.0000001f, " .0000001", 10},
        {0.00000015f, " 1.5E-07", 9},
        {0.00000001f, " 1E-08", 7},
        {0.000000015f, " 1.5E-08", 9},
        {3.4E+38f, " 3.4E+38", 9},
        {-123456789.0f, "-1.234568E+08", 14},
    };
    for (const Example& example : examples) {
        const std::string text = formatNumber(example.value);
        EXPECT_EQ(text, example.text) << "value " << example.value;
        EXPECT_EQ(text.size() + 1, example.lengthWritten) << "value " << example.value;
    }
}

TEST(FormatNumberTest, EdgesOfRoundingAndRange) {
    const Shown edges[] = {
        // The eighth digit carries through trailing nines, which are dropped.
        {1299999.6f, " 1300000"},  // 1299999.625
        {0.12999996f, " .13"},     // .129999965...
        {4.0999999f, " 4.1"},      // 4.0999999046...
        // All seven nines carry: the next power of ten, then notation by its new exponent.
        {0.01f, " .01"},          // .0099999997...
        {1e-6f, " .000001"},      // 9.9999999747E-07
        {-1e-5f, "-.00001"},      // 9.99999974737E-06
        {199999.99f, " 200000"},  // 199999.984375
        {1e11f, " 1E+11"},        // 99999997952
        {1e-37f, " 1E-37"},       // 9.99999991E-38
        // The widest values plain notation still takes, and the first it does not.
        {1234567.0f, " 1234567"},
        {-9999999.0f, "-9999999"},
        {0.1234567f, " .1234567"},
        {1e7f, " 1E+07"},
        // Range ends: two exponent digits always suffice.
        {FLT_MAX, " 3.402823E+38"},
        {-FLT_MAX, "-3.402823E+38"},
        {FLT_MIN, " 1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
        {-std::numeric_limits<float>::denorm_min(), "-1.401298E-45"},
        {std::bit_cast<float>(std::uint32_t{0x007FFFFF}), " 1.175494E-38"},  // largest subnormal
    };
    for (const Shown& edge : edges) expectShown(edge);
    EXPECT_EQ(formatNumber(-0.0f), " 0");
}

TEST(FormatNumberTest, NonFiniteValuesKeepTheSignPlace) {
    const float infinity = std::numeric_limits<float>::infinity();
    expectShown({infinity, " INF"});
    expectShown({-infinity, "-INF"});
    expectShown({std::numeric_limits<float>::quiet_NaN(), " NAN"});
}

// Expected text derived independently: glibc prints a double's exact decimal
// digits, and a float's expansion (at most 112 significant digits) fits in 121.

// Keeps `keep` digits of `digits`, half up on the first digit cut; x is the
// decimal exponent of the leading digit and rises when a carry leaves it.
void roundHalfUp(std::string& digits, std::size_t keep, int& x) {
    const bool up = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep, '0');
    for (std::size_t i = keep; up && i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    if (up) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++x;
    }
}

std::string expectedText(float value) {
    char printed[160];
    std::snprintf(printed, sizeof printed, "%.120e", std::fabs(static_cast<double>(value)));
    const std::string exact = printed;  // d.ddd...e+XX
    const std::size_t ePlace = exact.find('e');
    int x = std::stoi(exact.substr(ePlace + 1));
    std::string digits = exact.substr(0, 1) + exact.substr(2, ePlace - 2);
    roundHalfUp(digits, 16, x);
    roundHalfUp(digits, 7, x);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());

    std::string body;
    const int lastPlace = x - n + 1;  // decimal exponent of the last digit
    if (x <= 6 && lastPlace >= -7) {
        if (x < 0) {
            body = "." + std::string(static_cast<std::size_t>(-x - 1), '0') + digits;
        } else if (lastPlace >= 0) {
            body = digits + std::string(static_cast<std::size_t>(lastPlace), '0');
        } else {
            body = digits.substr(0, static_cast<std::size_t>(x + 1)) + "." +
                   digits.substr(static_cast<std::size_t>(x + 1));
        }
    } else {
        char exponent[8];
        std::snprintf(exponent, sizeof exponent, "E%+03d", x);
        body = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + exponent;
    }
    return (value < 0.0f ? "-" : " ") + body;
}

TEST(FormatNumberTest, MatchesExactExpansionForRandomBitPatterns) {
    std::mt19937 generator(20240611u);
    int checked = 0;
    int mismatches = 0;
    while (checked < 200000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string expected = expectedText(value);
        const std::string actual = formatNumber(value);
        if (actual != expected && ++mismatches <= 10) {
            ADD_FAILURE() << std::hexfloat << value << ": got \"" << actual << "\", expected \"" << expected << "\"";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Random bits almost never land on a run of nines; the floats around every
// power of ten do, and they cross from plain to scientific notation.
TEST(FormatNumberTest, MatchesExactExpansionAroundPowersOfTen) {
    for (int power = -45; power <= 38; ++power) {
        const std::uint32_t nearest = std::bit_cast<std::uint32_t>(static_cast<float>(std::pow(10.0L, power)));
        for (std::uint32_t bits = nearest > 3 ? nearest - 3 : 1; bits <= nearest + 3; ++bits) {
            const float value = std::bit_cast<float>(bits);
            if (!std::isfinite(value)) continue;
            EXPECT_EQ(formatNumber(value), expectedText(value)) << std::hexfloat << value;
            EXPECT_EQ(formatNumber(-value), expectedText(-value)) << std::hexfloat << value;
        }
    }
}

// printNumber places its text with the fit rule of the screen in use; the
// same expectations hold on the text screen and on the graphics screen.

using testkit::cellsText;
using testkit::characterAt;

template <class Surface>
Surface blankScreen() {
    Surface screen{};
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) putCell(screen, row, column, ' ');
    }
    return screen;
}

template <class Surface>
class PrintNumberFitTest : public ::testing::Test {};
using Surfaces = ::testing::Types<TextScreen, GraphicsScreen>;
TYPED_TEST_SUITE(PrintNumberFitTest, Surfaces);

// Texts of 11, 12 and 14 characters with the blank.
constexpr float elevenWide = 12340000.0f;      // " 1.234E+07 "
constexpr float twelveWide = 12345000.0f;      // " 1.2345E+07 "
constexpr float fourteenWide = -123456789.0f;  // "-1.234568E+08 "

TYPED_TEST(PrintNumberFitTest, WritesInPlaceOrAfterALineEnd) {
    struct Case {
        TextCursor from;
        float value;
        TextCursor textAt;  // where the first character lands
        TextCursor after;
    };
    const Case cases[] = {
        {{5, 70}, elevenWide, {5, 70}, {5, 81}},  // the blank in column 80
        {{5, 70}, twelveWide, {6, 1}, {6, 13}},
        {{5, 81}, 1.0f, {6, 1}, {6, 4}},  // a filled row
        {{5, 1}, fourteenWide, {5, 1}, {5, 15}},
        {{25, 1}, fourteenWide, {25, 1}, {25, 15}},  // column 1 never ends the line, not even on row 25
    };
    for (const Case& c : cases) {
        TypeParam screen = blankScreen<TypeParam>();
        putCell(screen, 2, 1, 'M');
        screen.cursor = c.from;
        printNumber(screen, c.value);
        const std::string text = formatNumber(c.value) + " ";
        const int length = static_cast<int>(text.size());
        EXPECT_EQ(cellsText(screen, c.textAt.row, c.textAt.column, c.textAt.column + length - 1), text)
            << "from row " << c.from.row << ", column " << c.from.column;
        EXPECT_EQ(screen.cursor.row, c.after.row);
        EXPECT_EQ(screen.cursor.column, c.after.column);
        EXPECT_EQ(characterAt(screen, 2, 1), 'M') << "nothing scrolls";
        if (c.textAt.row != c.from.row) {
            EXPECT_EQ(cellsText(screen, c.from.row), std::string(screenColumns, ' ')) << "the old row keeps nothing";
        }
    }
}

TYPED_TEST(PrintNumberFitTest, LineEndOnTheLastRowsScrollsTheTextArea) {
    for (const int fromRow : {24, 25}) {
        TypeParam screen = blankScreen<TypeParam>();
        putCell(screen, 2, 1, 'M');
        putCell(screen, 24, 5, 'X');
        putCell(screen, 25, 1, 'Z');
        screen.cursor = {fromRow, 70};
        printNumber(screen, twelveWide);
        EXPECT_EQ(characterAt(screen, 1, 1), 'M') << "row " << fromRow;
        EXPECT_EQ(characterAt(screen, 2, 1), ' ');
        EXPECT_EQ(characterAt(screen, 23, 5), 'X');
        EXPECT_EQ(cellsText(screen, 24), " 1.2345E+07" + std::string(screenColumns - 11, ' '));
        EXPECT_EQ(cellsText(screen, 25), "Z" + std::string(screenColumns - 1, ' ')) << "row 25 never scrolls";
        EXPECT_EQ(screen.cursor.row, 24);
        EXPECT_EQ(screen.cursor.column, 13);
    }
}

// A row filled to column 80 waits: the scroll comes with the next text.
TYPED_TEST(PrintNumberFitTest, FilledLastRowScrollsOnlyWithTheNextText) {
    TypeParam screen = blankScreen<TypeParam>();
    putCell(screen, 2, 1, 'M');
    screen.cursor = {24, 70};
    printNumber(screen, elevenWide);
    EXPECT_EQ(screen.cursor.row, 24);
    EXPECT_EQ(screen.cursor.column, 81);
    EXPECT_EQ(characterAt(screen, 2, 1), 'M');
    printNumber(screen, -1.0f);
    EXPECT_EQ(characterAt(screen, 1, 1), 'M');
    EXPECT_EQ(cellsText(screen, 23, 70, 80), " 1.234E+07 ");
    EXPECT_EQ(cellsText(screen, 24, 1, 4), "-1  ");
    EXPECT_EQ(screen.cursor.column, 4);
}

// On the graphics screen the scroll moves pixels, not characters: whatever
// is drawn in rows 2 to 24 goes up by 8 pixel rows, row 25 stays.
TEST(PrintNumberOnGraphicsScreenTest, ScrollMovesPixelRowsUpByEight) {
    GraphicsScreen screen{};
    setPixel(screen, 600, 8, true);    // top pixel row of text row 2
    setPixel(screen, 5, 100, true);    // inside text row 13
    setPixel(screen, 300, 191, true);  // bottom pixel row of text row 24
    setPixel(screen, 7, 195, true);    // text row 25
    screen.cursor = {25, 70};
    printNumber(screen, twelveWide);
    EXPECT_TRUE(pixelAt(screen, 600, 0));
    EXPECT_FALSE(pixelAt(screen, 600, 8));
    EXPECT_TRUE(pixelAt(screen, 5, 92));
    EXPECT_FALSE(pixelAt(screen, 5, 100));
    EXPECT_TRUE(pixelAt(screen, 300, 183));
    EXPECT_FALSE(pixelAt(screen, 300, 191)) << "the new row 24 starts blank";
    EXPECT_TRUE(pixelAt(screen, 7, 195));
    EXPECT_EQ(cellsText(screen, 24, 1, 12), " 1.2345E+07 ");
}

}  // namespace
}  // namespace bodeplot
