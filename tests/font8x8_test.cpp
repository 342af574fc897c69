#include "screen/font8x8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace bodeplot {
namespace {

bool isBlank(const Glyph& glyph) {
    for (std::uint8_t row : glyph) {
        if (row != 0) {
            return false;
        }
    }
    return true;
}

TEST(Font8x8Test, OnlyVisibleCharactersLightPixels) {
    for (int code = 0; code < 256; ++code) {
        const bool visible = code > 32 && code < 127;
        EXPECT_EQ(isBlank(glyphFor(static_cast<unsigned char>(code))), !visible) << "code " << code;
    }
}

TEST(Font8x8Test, VisibleGlyphsAreAllDifferent) {
    for (int a = 33; a < 127; ++a) {
        for (int b = a + 1; b < 127; ++b) {
            EXPECT_NE(glyphFor(static_cast<unsigned char>(a)), glyphFor(static_cast<unsigned char>(b)))
                << static_cast<char>(a) << " and " << static_cast<char>(b);
        }
    }
}

// Neighbouring cells must not run into each other: the right column stays
// dark (the underscore alone fills it, so that runs of it join) and only
// descenders reach the bottom row.
TEST(Font8x8Test, RightColumnAndBottomRowAreSpacing) {
    constexpr std::string_view descenders = ",;gjpqy|_";
    for (int code = 32; code < 127; ++code) {
        const char c = static_cast<char>(code);
        const Glyph& glyph = glyphFor(static_cast<unsigned char>(code));
        if (c != '_') {
            for (std::uint8_t row : glyph) {
                EXPECT_EQ(row & 0x01, 0) << "right column lit in " << c;
            }
        }
        if (descenders.find(c) == std::string_view::npos) {
            EXPECT_EQ(glyph[7], 0) << "bottom row lit in " << c;
        }
    }
}

TEST(Font8x8Test, CapitalsAndDigitsFillRowsZeroToSix) {
    constexpr std::string_view fullHeight = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (char c : fullHeight) {
        const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
        EXPECT_NE(glyph[0], 0) << c;
        EXPECT_NE(glyph[6], 0) << c;
    }
}

// The L pins down the orientation: stem on the left (bit 7), foot at the bottom.
TEST(Font8x8Test, RowsRunTopDownWithTheLeftPixelInBitSeven) {
    const Glyph& glyph = glyphFor('L');
    EXPECT_EQ(glyph[0], 0b11000000);
    EXPECT_EQ(glyph[6], 0b11111110);
}

}  // namespace
}  // namespace bodeplot
