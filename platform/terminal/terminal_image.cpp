/*
 * Fits a one-bit screen raster into a terminal's grid of cells and turns it into an escape
 * sequence for sixel, kitty or iTerm2. The layout is worked out first; its offsets and sizes then
 * steer the painting of a one-bit image, whose unlit margins carry the part of the offset smaller
 * than a cell. That image goes to one of three encoders. Nothing is kept between calls, and the
 * encoders only return text: the layout's row and column are not in it, so the cursor has to be
 * placed separately.
 */
#include "platform/terminal/terminal_image.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/kit/screen_fit.h"
#include "platform/kit/screen_picture.h"
#include "platform/png_file.h"
#include "platform/terminal/terminal_query.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// Counts base64 characters, not PNG bytes. A multiple of 4 keeps each base64 group of four whole
// within its chunk.
constexpr std::size_t kittyChunkBytes = 4096;

// For a value of 0 or more and a step of at least 1: with step 6, 20 gives 25 / 6 * 6 = 24, and 24
// stays 24.
int roundUpTo(int value, int step) { return (value + step - 1) / step * step; }

// The image with each of its rows and columns inside the screen's place
// showing the raster rows and columns of `rowSpans` and `columnSpans`.
OneBitImage imageFromSpans(const std::uint8_t* raster, const ImageLayout& layout,
                           const std::vector<std::pair<int, int>>& columnSpans,
                           const std::vector<std::pair<int, int>>& rowSpans) {
    OneBitImage image;
    image.width = layout.width;
    image.height = layout.height;
    // Eight pixels to a byte, rounded up: a width of 13 takes 2 bytes.
    image.rowBytes = (layout.width + 7) / 8;
    // All bits start unlit, so the left and top margins and the padding below need no painting.
    image.bits.assign(static_cast<std::size_t>(image.rowBytes) * static_cast<std::size_t>(image.height), 0);
    if (layout.screenWidth < 1 || layout.screenHeight < 1) return image;
    // Matches no raster span, so the first row is painted and previousRow is set before anything
    // is copied from it.
    std::pair<int, int> previousSpan{-1, -1};
    const std::uint8_t* previousRow = nullptr;
    for (int y = 0; y < layout.screenHeight; ++y) {
        std::uint8_t* row = image.bits.data() + static_cast<std::ptrdiff_t>(layout.top + y) * image.rowBytes;
        const std::pair<int, int> rowSpan = rowSpans[static_cast<std::size_t>(y)];
        if (rowSpan == previousSpan) {
            // Rows from the same raster rows are the same: every row at least twice.
            std::copy_n(previousRow, image.rowBytes, row);
            continue;
        }
        // The callback's x counts from the left edge of the screen's place, so the margins are
        // added here.
        paintSpanRow(raster, columnSpans, rowSpan, [&](int x) { image.set(layout.left + x, layout.top + y); });
        previousSpan = rowSpan;
        previousRow = row;
    }
    return image;
}

// GLib allocates the encoded text, so it is copied and then released with g_free.
std::string base64(const std::string& bytes) {
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string text(encoded);
    g_free(encoded);
    return text;
}

// The image as PNG bytes; empty when the encoder fails.
std::string pngOf(const OneBitImage& image, std::uint32_t foreground) {
    std::string error;
    std::vector<unsigned char> png;
    const Rgb lit = rgbOf(foreground);
    if (!encodeOneBitPng(png, image.bits.data(), image.width, image.height, image.rowBytes, lit, 1, 1, error)) {
        return {};
    }
    return std::string(png.begin(), png.end());
}

}  // namespace

// Centres the screen in the whole area of cells, then splits each offset into whole cells and
// leftover pixels. With cells 10 wide, a screen of 640 in an area of 810 has offset 85: column 8,
// left 5. Sizes below 1 give a default layout.
ImageLayout layoutImage(int columns, int rows, int cellWidth, int cellHeight, int maxWidth, int maxHeight,
                        int bandHeight) {
    if (columns < 1 || rows < 1 || cellWidth < 1 || cellHeight < 1 || bandHeight < 1) return {};
    const int areaWidth = columns * cellWidth;
    const int areaHeight = rows * cellHeight;
    int limitWidth = areaWidth;
    int limitHeight = areaHeight;
    // A maximum of 0 or less sets no limit beyond the area itself.
    if (maxWidth > 0) limitWidth = std::min(limitWidth, maxWidth);
    if (maxHeight > 0) limitHeight = std::min(limitHeight, maxHeight);
    // Padded to whole bands, the image must still be within the limits.
    limitHeight = limitHeight / bandHeight * bandHeight;
    ImageLayout layout;
    // No larger than the largest scale: a terminal's size is its own word.
    const ScreenFit fit = fitScreen(std::min(limitWidth, rasterWidth * largestPictureScale),
                                    std::min(limitHeight, 2 * rasterHeight * largestPictureScale));
    if (fit.width < 1 || fit.height < 1) return {};
    layout.screenWidth = fit.width;
    layout.screenHeight = fit.height;
    const int offsetX = (areaWidth - layout.screenWidth) / 2;
    const int offsetY = (areaHeight - layout.screenHeight) / 2;
    layout.column = offsetX / cellWidth;
    layout.row = offsetY / cellHeight;
    layout.left = offsetX % cellWidth;
    layout.top = offsetY % cellHeight;
    // The left margin is part of the image and counts towards its width; dropping it moves the
    // screen left by less than a cell.
    if (layout.left + layout.screenWidth > limitWidth) layout.left = 0;
    // The padded image ends inside the area, and within the largest height.
    const auto fits = [&] {
        const int padded = roundUpTo(layout.top + layout.screenHeight, bandHeight);
        return padded <= limitHeight && layout.row * cellHeight + padded <= areaHeight;
    };
    // With an area 100 high, cells of 20, bands of 6 and a screen of 94, the limit is 96 and top
    // is 3: 97 pads to 102, too much. With top at 0, 94 pads to 96 and fits. If the end still
    // passes the area, the image moves up a row at a time.
    if (!fits()) layout.top = 0;
    while (!fits() && layout.row > 0) --layout.row;
    layout.width = layout.left + layout.screenWidth;
    // Only the height is padded to bands; the width stays exact.
    layout.height = roundUpTo(layout.top + layout.screenHeight, bandHeight);
    return layout;
}

// Differs from scaledImage only in where the spans come from. There must be a row span for each
// row of the screen's place, as imageFromSpans indexes them by y.
OneBitImage pictureImage(const std::uint8_t* raster, const ImageLayout& layout) {
    return imageFromSpans(raster, layout, shownSpans(layout.screenWidth, rasterWidth),
                          shownSpans(layout.screenHeight, rasterHeight));
}

OneBitImage scaledImage(const std::uint8_t* raster, const ImageLayout& layout) {
    return imageFromSpans(raster, layout, coveredSpans(layout.screenWidth, rasterWidth),
                          coveredSpans(layout.screenHeight, rasterHeight));
}

// Rows are packed without padding, four bytes a pixel, which sixelImage relies on for its row
// stride. Lit pixels take the foreground colour, the rest opaque black.
std::vector<std::uint8_t> whiteOnBlackRgba(const OneBitImage& image, std::uint32_t foreground) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const Rgb colour = rgbOf(foreground);
    const std::array<std::uint8_t, 3> lit = {colour.red, colour.green, colour.blue};
    std::size_t at = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool on = image.at(x, y);
            for (const std::uint8_t level : lit) rgba[at++] = on ? level : 0;
            rgba[at++] = 255;
        }
    }
    return rgba;
}

// Uses up the caller's reference to the canvas, which must not be touched afterwards; the terminal
// info stays the caller's to release.
std::string printedCanvas(ChafaCanvas* canvas, ChafaTermInfo* info) {
    GString* printed = chafa_canvas_print(canvas, info);
    std::string out(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    return out;
}

std::string sixelImage(const OneBitImage& image, std::uint32_t foreground) {
    if (image.width < 1 || image.height < 1) return {};
    const std::vector<std::uint8_t> rgba = whiteOnBlackRgba(image, foreground);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    // One cell the size of the image: chafa's sixel canvas is then exactly
    // the image, and it scales nothing.
    chafa_canvas_config_set_geometry(config, 1, 1);
    chafa_canvas_config_set_cell_geometry(config, image.width, image.height);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SIXELS);
    // Two colours, given: a palette chafa worked out would be near white
    // at times, not white.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    chafa_canvas_config_set_fg_color(config, foreground);
    chafa_canvas_config_set_bg_color(config, screenBlack);
    // The pixels already have just the two colours, so dithering or preprocessing could only alter
    // them.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), image.width, image.height,
                                 image.width * 4);
    // A new terminal info holds no sequences, so the pair that frames sixel data is set here;
    // chafa fills in %1 to %3 when printing.
    ChafaTermInfo* info = chafa_term_info_new();
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q", nullptr);
    chafa_term_info_set_seq(info, CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\", nullptr);
    std::string out = printedCanvas(canvas, info);
    chafa_term_info_unref(info);
    chafa_canvas_config_unref(config);
    return out;
}

std::string kittyImage(const OneBitImage& image, std::uint32_t foreground) {
    if (image.width < 1 || image.height < 1) return {};
    const std::string payload = base64(pngOf(image, foreground));
    // a=T transmits and shows, f=100 PNG, q=2 no replies, C=1 the cursor stays.
    std::string out;
    for (std::size_t at = 0; at < payload.size() || at == 0; at += kittyChunkBytes) {
        // A payload of 10000 characters goes out as 4096, 4096 and 1808, marked m=1, m=1 and m=0.
        // One of exactly 4096 is a single chunk with m=0.
        const bool more = at + kittyChunkBytes < payload.size();
        out += "\x1b_G";
        // The keys describing the image go with the first chunk only; later ones just continue it.
        out += at == 0 ? "a=T,f=100,q=2,C=1," : "q=2,";
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, kittyChunkBytes);
        out += "\x1b\\";
        if (payload.empty()) break;
    }
    return out;
}

std::string itermImage(const OneBitImage& image, std::uint32_t foreground) {
    if (image.width < 1 || image.height < 1) return {};
    const std::string png = pngOf(image, foreground);
    // The size is that of the PNG before base64. Width and height are given in pixels, with the
    // aspect ratio not enforced, so the terminal is asked for exactly the size laid out.
    std::string out = "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
                      ";width=" + std::to_string(image.width) + "px;height=" + std::to_string(image.height) +
                      "px;preserveAspectRatio=0:";
    out += base64(png);
    out += "\x1b\\";
    return out;
}

}  // namespace bodeplot
