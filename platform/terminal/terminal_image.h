#pragma once
// The graphics screen as a terminal image: the 640 x 200 raster with every
// row doubled, at the largest whole scale that fits the terminal (8 at
// most), centred, in pure black and white; and the image in the terminal's protocol: sixel
// (through libchafa's encoder), kitty's graphics protocol or iTerm2's inline
// images (both as PNG).
//
// Where scale 1 (640 x 400) does not fit, the image fills what there is by
// the screen's fit (platform/kit/screen_fit.h).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/screen_colours.h"
#include "platform/kit/screen_fit.h"
#include "screen/graphics_screen.h"

struct ChafaCanvas;
struct ChafaTermInfo;

namespace bodeplot {

// Where the image goes and how the screen lies in it.
struct ImageLayout {
    int column = 0;  // the cell of the image's top left corner, from 0
    int row = 0;
    int width = 0;  // the image in pixels, padding included
    int height = 0;
    int left = 0;  // the screen's place in the image
    int top = 0;
    int screenWidth = 0;  // the screen's size in the image: 640 s x 400 s at scale s
    int screenHeight = 0;
    bool operator==(const ImageLayout&) const = default;
};

// The layout in an area of `columns` x `rows` cells of cellWidth x
// cellHeight pixels: the screen at the largest whole scale s that fits, up
// to largestPictureScale
// (640 s x 400 s); where even scale 1 does not fit, min(width, 640) wide and
// as high as there is, up to the height of those proportions but at least
// 200; no larger than maxWidth x maxHeight where they are not 0; centred on
// the area to the pixel. The image starts at a cell and is padded with
// black on its left and top to the centred place, and at the bottom to a
// whole number of `bandHeight` rows: padding included, it stays inside the
// area. All zero when nothing fits.
ImageLayout layoutImage(int columns, int rows, int cellWidth, int cellHeight, int maxWidth, int maxHeight,
                        int bandHeight);

// A one-bit image, 1 white: rows of rowBytes bytes, bit 7 leftmost.
struct OneBitImage {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<std::uint8_t> bits;
    bool at(int x, int y) const {
        const RasterBit bit = rasterBit(x, y, rowBytes);
        return (bits[bit.byte] & bit.mask) != 0;
    }
    void set(int x, int y) {
        const RasterBit bit = rasterBit(x, y, rowBytes);
        bits[bit.byte] = static_cast<std::uint8_t>(bits[bit.byte] | bit.mask);
    }
};

// The raster (640 x 200, 80 bytes a row, bit 7 leftmost) as the picture
// of `layout`: each picture column and row shows the raster columns and
// rows the rules above give it, lit where any of them is lit.
OneBitImage pictureImage(const std::uint8_t* raster, const ImageLayout& layout);

// The raster (640 x 200, 80 bytes a row, bit 7 leftmost) laid out: each
// image pixel lit where any raster pixel it covers is lit (at a whole scale
// that is one pixel; shrunk, a one-pixel line stays).
OneBitImage scaledImage(const std::uint8_t* raster, const ImageLayout& layout);

// The image's pixels for chafa: RGBA, white (or `foreground`, 0xRRGGBB) on
// opaque black. The colour of an image's lit pixels is the screen's
// (screen_colours.h): white for the graphics screen, the text screen's light
// grey for it.
std::vector<std::uint8_t> whiteOnBlackRgba(const OneBitImage& image, std::uint32_t foreground = screenWhite);

// What chafa prints of `canvas` for the terminal `info`; frees the canvas.
std::string printedCanvas(ChafaCanvas* canvas, ChafaTermInfo* info);

// The image as a sixel string (DCS ... ST), encoded by libchafa with
// nothing left to resample: its height must be a multiple of 6.
std::string sixelImage(const OneBitImage& image, std::uint32_t foreground = screenWhite);

// The image as kitty graphics commands that show it at the cursor without
// moving it: a PNG, base64 in chunks of at most 4096 bytes.
std::string kittyImage(const OneBitImage& image, std::uint32_t foreground = screenWhite);

// The image as an iTerm2 inline image (OSC 1337), a PNG shown at its size
// in pixels.
std::string itermImage(const OneBitImage& image, std::uint32_t foreground = screenWhite);

}  // namespace bodeplot
