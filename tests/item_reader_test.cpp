// The data file's items: the number an item's text reads as, the quick and
// the character-by-character roads, and how a value is stored.
#include "plotter/item_reader.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "tests/test_files.h"

namespace bodeplot {
namespace {

using testkit::failureOf;

struct Conversion {
    const char* text;
    double value;
};

// The number an item's text reads as: the text alone in the file, so that
// it runs to the end of the stream.
double numberOfItem(const std::string& text) {
    testkit::FileBytes file(text.empty() ? "," : text);
    return readNumberItem(file.stream);
}

TEST(ConvertNumberTest, DecimalForm) {
    const Conversion cases[] = {
        {"", 0},
        {"0", 0},
        {"12", 12},
        {"-12", -12},
        {"+12", 12},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"1.5.3", 1.5},
        {"12abc", 12},
        {"abc", 0},
        {"1e3", 1000},
        {"1D3", 1000},
        {"1d-3", 0.001},
        {"1E", 1},
        {"1E+", 1},
        {"2e-", 2},
        {"1\t2", 12},
        {"1\n2", 12},
        {"\t\n7", 7},
        {"1E\t2", 100},
        {"-\t3", -3},
        {"1-2", 1},
        {"--5", 0},
        {"E5", 0},
        {"1E5E3", 1e5},
        {"1E5.5", 1e5},
        {"007", 7},
        {"0.000125", 0.000125},
        {"1E30", 1e30},
        {"1E-30", 1e-30},
        {"123456E-40", 123456e-40},
        {"1"
         "00000000000000000000000000000000",
         1e32},  // 33 digits: the dropped zeros count
        {".000000000000000000001234", 1.234e-21},
        {"1E99999999999999999999", std::numeric_limits<double>::infinity()},
        {"1E-99999999999999999999", 0},
    };
    for (const Conversion& c : cases) EXPECT_EQ(numberOfItem(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::signbit(numberOfItem("-0")));
}

TEST(ConvertNumberTest, RadixForms) {
    const Conversion cases[] = {
        {"&H10", 16},       {"&h1f", 31},
        {"&HFFFF", -1},     {"&H8000", -32768},
        {"&H7FFF", 32767},  {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&H80000000", -2147483648.0},
        {"&H-1", -1},       {"&H-FFFF", -65535},
        {"&H+10", 16},      {"&O17", 15},
        {"&o17", 15},       {"&17", 15},
        {"&-17", -15},      {"&8", 0},
        {"&", 0},           {"&H", 0},
        {"&HG", 0},         {"&H1G5", 1},
        {"&H\t1", 0},       {"&O777", 511},
        {"\t&H10", 16},     {"&H123456789", 0x23456789},  // past 32 bits the first digits are pushed out
    };
    for (const Conversion& c : cases) EXPECT_EQ(numberOfItem(c.text), c.value) << '"' << c.text << '"';
}

TEST(ConvertNumberTest, TypeMarks) {
    const struct {
        const char* text;
        const char* failure;
    } cases[] = {
        {"5%", ""},
        {"-32768%", ""},
        {"32767%", ""},
        {"32768%", "Type mismatch"},
        {"1.5%", "Type mismatch"},
        {"1E2%", "Type mismatch"},
        {"5.%", "Type mismatch"},
        {"2147483647&", ""},
        {"-2147483648&", ""},
        {"2147483648&", "Type mismatch"},
        {"1.0&", "Type mismatch"},
        {"1.5!", ""},
        {"1E300#", ""},
        {"&H8000%", ""},
        {"&H10000%", "Type mismatch"},
        {"&HFFFFFFFF&", ""},
        {"5\t%", ""},
        {"5x%", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf([&] { numberOfItem(c.text); }), c.failure) << '"' << c.text << '"';
    }
}

TEST(ConvertNumberTest, EighteenSignificantDigitsKept) {
    // The 19th and later digits are dropped, not rounded: the value read is
    // that of 1.00000000000000011, below the midpoint 1 + 2^-53, although
    // the full text lies above it.
    EXPECT_EQ(numberOfItem("1.00000000000000011112"), 1.0);
    EXPECT_EQ(std::strtod("1.00000000000000011112", nullptr), 1.0 + DBL_EPSILON);
    // Dropped integer digits still place the point.
    EXPECT_EQ(numberOfItem("1234567890123456789"), numberOfItem("1234567890123456780"));
    EXPECT_EQ(numberOfItem("9999999999999999999"), 9999999999999999990.0);
}

TEST(ConvertNumberTest, RoundedThroughTheExtendedSignificand) {
    // Within half an extended-precision step of a double midpoint: the
    // 64-bit significand rounds to the midpoint, which then goes to even;
    // rounding straight to double would go the other way.
    EXPECT_EQ(numberOfItem("1.10222715880460298"), 1.1022271588046029);
    EXPECT_EQ(std::strtod("1.10222715880460298", nullptr), 1.102227158804603);
    // Exact ties go to even.
    EXPECT_EQ(numberOfItem("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(numberOfItem("9007199254740995"), 9007199254740996.0);
}

// How an item reads: its value's bits, or the message it fails with.
template <class Read>
std::string outcomeOf(Read read) {
    std::string outcome;
    const std::string failure = failureOf([&] {
        const double value = read();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        outcome = std::to_string(bits);
    });
    return failure.empty() ? outcome : failure;
}

std::string readOutcome(const std::string& bytes) {
    return outcomeOf([&] {
        testkit::FileBytes file(bytes);
        return readNumberItem(file.stream);
    });
}

// An item of the common shape ended by a separator is read straight from the
// buffer; one that runs to the end of the stream, character by character.
// Both roads agree, also where the quick road stops taking items (past 18
// digits, leading zeros counted).
TEST(ReadItemTest, BothRoadsAgree) {
    const char* const texts[] = {
        "0",
        "-0",
        "+",
        "-",
        ".",
        "-.",
        "E",
        "e-",
        "7",
        "-12",
        "+12",
        "1.5",
        "-.5",
        "5.",
        "0.000125",
        "1.10222715880460298",
        "9007199254740993",
        "9007199254740995",
        "123456789012345678",
        "1234567890123456789",
        "0.00000000000000000012345",
        "000000000000000000000001",
        "99999999999999999.9",
        "999999999999999999.9",
        "1E30",
        "1d-30",
        "1E+5",
        "2e-",
        "12E3",
        "1E99999999999999999999",
        "1E-99999999999999999999",
        "3.4028235E38",
        "3.4028236E38",
        "1E39",
        "-1E39",
        "1.4E-45",
        "7E-46",
        "16777217",
        "0.1",
        "1.0000000000000001",
        "4.9406564584124654E-324",
        "1.7976931348623157E308",
        "1D400",
        "10000",
        "-16383",
    };
    for (const char* text : texts) {
        const std::string byCharacter = readOutcome(text);
        EXPECT_EQ(readOutcome(std::string(text) + ","), byCharacter) << '"' << text << '"';
        EXPECT_EQ(readOutcome(std::string(text) + "\r\n"), byCharacter) << '"' << text << '"';
        EXPECT_EQ(readOutcome("  " + std::string(text) + "  ,"), byCharacter) << '"' << text << '"';
    }
}

// A real item keeps what its double value rounds to. The last texts lie so
// close to a point half way between two doubles that the value, formed
// with the 64-bit significand first, lands on a point half way between two
// floats, while the double quotient of the digits would round to the next
// float up or down.
TEST(ReadItemTest, RealItemsKeepTheirDoubleRoundedToSingle) {
    const char* const texts[] = {
        "0.1",
        "-0.5729578",
        "10.00042",
        "-0.0004342727",
        "9999.999",
        "3.4028235E38",
        "1.17549435E-38",
        "123456789012345678",
        "0.00001",
        "-16383",
        ".007975218351930379",
        "-.008546235505491496",
    };
    for (const char* text : texts) {
        const std::string item = std::string(text) + ",";
        testkit::FileBytes file(item);
        EXPECT_EQ(readRealItem(file.stream), storeReal(numberOfItem(text))) << '"' << text << '"';
    }
    EXPECT_NE(static_cast<float>(7975218351930379.0 / 1e18), storeReal(numberOfItem(".007975218351930379")));
    EXPECT_NE(static_cast<float>(8546235505491496.0 / 1e18), storeReal(numberOfItem(".008546235505491496")));
}

TEST(StoreTest, IntegerRoundsHalfToEven) {
    const struct {
        double value;
        int stored;
    } cases[] = {{5.5, 6}, {4.5, 4}, {-2.5, -2}, {-0.5, 0}, {32767.4, 32767}, {-32768.5, -32768}};
    for (const auto& c : cases) EXPECT_EQ(storeInteger(c.value), c.stored) << c.value;
    for (const double tooLarge : {32767.5, -32768.6, 1e300, std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(failureOf([&] { storeInteger(tooLarge); }), "Overflow") << tooLarge;
    }
}

TEST(StoreTest, RealRoundsToSingle) {
    EXPECT_EQ(storeReal(16777217.0), 16777216.0f);  // tie to even
    EXPECT_EQ(storeReal(16777219.0), 16777220.0f);
    EXPECT_EQ(storeReal(0.1), 0.1f);
    // 2^128 - 2^103 lies halfway between the largest single and 2^128.
    EXPECT_EQ(storeReal(std::nextafter(0x1p128 - 0x1p103, 0.0)), FLT_MAX);
    EXPECT_EQ(failureOf([] { storeReal(0x1p128 - 0x1p103); }), "Overflow");
    EXPECT_EQ(storeReal(1e-46), 0.0f);
    EXPECT_EQ(failureOf([] { storeReal(-1e39); }), "Overflow");
}

}  // namespace
}  // namespace bodeplot
