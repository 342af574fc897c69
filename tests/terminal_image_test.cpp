// The terminal's images: laid out at whole scales, centred, and shrunk
// without losing a one-pixel line.
#include "platform/terminal/terminal_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/graphics_screen.h"

namespace bodeplot {
namespace {

TEST(TerminalImageTest, LayoutAtWholeScalesCentred) {
    struct Case {
        int columns, rows, cellWidth, cellHeight, maxWidth, maxHeight, band;
        ImageLayout layout;
    };
    const Case cases[] = {
        // 800 x 480: scale 1, 80 pixels each side, 40 above.
        {80, 24, 10, 20, 0, 0, 6, {8, 2, 640, 402, 0, 0, 640, 400}},
        {80, 24, 10, 20, 0, 0, 1, {8, 2, 640, 400, 0, 0, 640, 400}},
        // 900 x 522: 130 and 61, inside cells 14 and 3.
        {100, 29, 9, 18, 0, 0, 1, {14, 3, 644, 407, 4, 7, 640, 400}},
        // 2000 x 1180: scale 2, 360 and 190 pixels; 810 rows are 135 bands.
        {200, 59, 10, 20, 0, 0, 6, {36, 9, 1280, 810, 0, 10, 1280, 800}},
        // 2400 x 1416: scale 3.
        {200, 59, 12, 24, 0, 0, 1, {20, 4, 1920, 1212, 0, 12, 1920, 1200}},
        // The terminal's largest sixel, 1000 x 1000, leaves scale 1.
        {200, 59, 12, 24, 1000, 1000, 6, {73, 21, 644, 408, 4, 4, 640, 400}},
        // 640 x 384 is too small for scale 1: 640 wide, every row there is.
        {80, 24, 8, 16, 0, 0, 1, {0, 0, 640, 384, 0, 0, 640, 384}},
        // In bands of six, 384 rows are 64 bands; 23 rows of 13 keep 294.
        {80, 24, 8, 16, 0, 0, 6, {0, 0, 640, 384, 0, 0, 640, 384}},
        {80, 23, 6, 13, 0, 0, 6, {0, 0, 480, 294, 0, 0, 480, 294}},
        // 800 x 400: scale 1, but 402 rows of bands would not fit.
        {80, 20, 10, 20, 0, 0, 6, {8, 0, 640, 396, 0, 0, 640, 396}},
        // Narrower than 640: as wide as there is, and here as high.
        {71, 22, 9, 18, 0, 0, 1, {0, 0, 639, 396, 0, 0, 639, 396}},
        // 500 x 600: 500 wide, 313 high as its proportions, centred.
        {50, 30, 10, 20, 0, 0, 1, {0, 7, 500, 316, 0, 3, 500, 313}},
        {0, 24, 8, 16, 0, 0, 1, {}},
        // 65535 x 65535 cells of 64 pixels: scale 8 at most, centred.
        {65535, 65535, 64, 64, 0, 0, 1, {32727, 32742, 5152, 3232, 32, 32, 5120, 3200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layoutImage(c.columns, c.rows, c.cellWidth, c.cellHeight, c.maxWidth, c.maxHeight, c.band), c.layout)
            << c.columns << "x" << c.rows << " of " << c.cellWidth << "x" << c.cellHeight;
    }
}

TEST(TerminalImageTest, ShrinkingKeepsOnePixelLines) {
    GraphicsScreen g;
    for (int x = 0; x < rasterWidth; ++x) setPixel(g, x, 101, true);
    for (int y = 0; y < rasterHeight; ++y) setPixel(g, 333, y, true);
    const ImageLayout layout = layoutImage(40, 12, 8, 16, 0, 0, 1);  // 320 x 192 at most
    ASSERT_LT(layout.screenWidth, rasterWidth);
    ASSERT_LT(layout.screenHeight, rasterHeight);
    // The symbols' scaling and the pictures' cell by cell one.
    for (const OneBitImage& image : {scaledImage(g.bits.data(), layout), pictureImage(g.bits.data(), layout)}) {
        int across = 0, down = 0;
        for (int y = 0; y < image.height; ++y) {
            int lit = 0;
            for (int x = 0; x < image.width; ++x) lit += image.at(x, y);
            if (lit >= layout.screenWidth) ++across;
        }
        for (int x = 0; x < image.width; ++x) {
            int lit = 0;
            for (int y = 0; y < image.height; ++y) lit += image.at(x, y);
            if (lit >= layout.screenHeight) ++down;
        }
        // A pixel lights where any raster pixel it shows is lit: a line
        // stays, one or two pixels wide.
        EXPECT_GE(across, 1);
        EXPECT_LE(across, 2);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 2);
    }
}

}  // namespace
}  // namespace bodeplot
