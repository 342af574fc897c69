/*
 * Checks the painting of the screen into 32-bit pixels: text or graphics at 640 x 200, the
 * cursor's bar, and the picture enlarged to a fit. paintPicture shows the text when its graphics
 * pointer is null and the graphics alone otherwise, and its output serves as the reference for
 * paintFitted.
 */
#include "platform/kit/screen_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "screen/font8x8.h"
#include "screen/text_screen.h"

namespace bodeplot {
namespace {

TEST(ScreenPictureTest, TextIsTheGlyphsInGreyAndGraphicsTheBitsInWhite) {
    TextScreen text;
    clearTextScreen(text);
    // Rows and columns count from 1, so row 2, column 3 covers x 16 to 23 and y 8 to 15.
    putCell(text, 2, 3, 'A');
    const std::vector<std::uint32_t> picture = paintPicture(text, nullptr);
    const Glyph& glyph = glyphFor('A');
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) {
            const bool inCell = x >= 16 && x < 24 && y >= 8 && y < 16;
            // Bit 7 of a glyph row is its leftmost pixel: x = 16 reads bit 7 and x = 23 bit 0.
            // Testing inCell first keeps y - 8 from indexing outside the glyph.
            const bool lit = inCell && ((glyph[static_cast<std::size_t>(y - 8)] >> (7 - (x - 16))) & 1u);
            ASSERT_EQ(picture[static_cast<std::size_t>(y * rasterWidth + x)], lit ? pictureGrey : pictureBlack)
                << x << "," << y;
        }
    }

    GraphicsScreen graphics;
    setPixel(graphics, 0, 0, true);
    setPixel(graphics, 639, 199, true);
    // The text still holds its A, so the black pixel expected inside that cell shows that the two
    // are not overlaid.
    const std::vector<std::uint32_t> plot = paintPicture(text, &graphics);
    EXPECT_EQ(plot.front(), pictureWhite);
    EXPECT_EQ(plot.back(), pictureWhite);
    EXPECT_EQ(plot[1], pictureBlack);
    EXPECT_EQ(plot[static_cast<std::size_t>(9 * rasterWidth + 18)], pictureBlack);  // no text in graphics mode
}

TEST(ScreenPictureTest, CursorBarLiesUnderItsCellAndAFilledRowKeepsItOnColumn80) {
    struct Case {
        TextCursor cursor;
        PixelRect bar;
    };
    // The bar fills the bottom two pixel rows of a cell: row 3, column 29 gives x = 28 * 8 = 224
    // and y = 2 * 8 + 6 = 22. Column 81, one past the edge, shares x = 632 with column 80.
    const Case cases[] = {
        {{1, 1}, {0, 6, 8, 2}},
        {{3, 29}, {224, 22, 8, 2}},
        {{25, 80}, {632, 198, 8, 2}},
        {{12, 81}, {632, 94, 8, 2}},
    };
    for (const Case& c : cases) {
        const PixelRect bar = cursorBar(c.cursor);
        EXPECT_EQ(bar.x, c.bar.x) << c.cursor.row << "," << c.cursor.column;
        EXPECT_EQ(bar.y, c.bar.y) << c.cursor.row << "," << c.cursor.column;
        EXPECT_EQ(bar.width, c.bar.width);
        EXPECT_EQ(bar.height, c.bar.height);
    }
}

// At scale 1 the fitted picture is the 640 x 200 one with every row twice,
// and in RGBA bytes its colours keep their channels.
TEST(ScreenPictureTest, PaintedAtAFitAsThePictureShowsIt) {
    TextScreen text;
    clearTextScreen(text);
    putCell(text, 3, 5, 'B');
    const std::vector<std::uint32_t> picture = paintPicture(text, nullptr);
    const std::vector<std::uint32_t> fitted = paintFitted(text, nullptr, fitScreen(640, 400), PixelOrder::argb);
    ASSERT_EQ(fitted.size(), 640u * 400u);
    for (std::size_t y = 0; y < 400; ++y) {
        for (std::size_t x = 0; x < 640; ++x) ASSERT_EQ(fitted[y * 640 + x], picture[y / 2 * 640 + x]);
    }
    const std::uint32_t rgba = inPixelOrder(0xFF102030u, PixelOrder::rgbaBytes);
    // Reading the bytes from memory checks their order as stored, which the integer's value alone
    // would not show on machines of different byte order.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&rgba);
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[1], 0x20);
    EXPECT_EQ(bytes[2], 0x30);
    EXPECT_EQ(bytes[3], 0xFF);
}

}  // namespace
}  // namespace bodeplot
