#include "platform/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/kit/screen_colours.h"
#include "platform/terminal/terminal_image.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// chafa works on 8 x 8 pixels a cell when it picks symbols.
constexpr int symbolCellPixels = 8;
constexpr int cellPixels = 8;  // a character cell of the screen, each way

// Every set pixel grown by one to either side, across and down where asked.
// chafa picks, per cell, the symbol closest to the cell's pixels, and a
// one-pixel line that lies between the strokes of the symbols is closest to
// a blank: lines three pixels wide always find a stroke.
OneBitImage thickened(const OneBitImage& image, bool across, bool down) {
    const int dx = across ? 1 : 0;
    const int dy = down ? 1 : 0;
    OneBitImage grown = image;
    std::fill(grown.bits.begin(), grown.bits.end(), std::uint8_t{0});
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.at(x, y)) continue;
            for (int ny = std::max(y - dy, 0); ny <= std::min(y + dy, image.height - 1); ++ny) {
                for (int nx = std::max(x - dx, 0); nx <= std::min(x + dx, image.width - 1); ++nx) grown.set(nx, ny);
            }
        }
    }
    return grown;
}

// The 8 x 8 cell at (row, column), from 0, holds exactly the glyph of c.
bool cellShows(const std::uint8_t* bits, int row, int column, char c) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    for (int dy = 0; dy < 8; ++dy) {
        if (bits[(row * 8 + dy) * rasterRowBytes + column] != glyph[static_cast<std::size_t>(dy)]) return false;
    }
    return true;
}

struct PlacedCharacter {
    int column, row;  // the symbol cell, from 0
    char c;
};

// The printed characters still on the screen, taken out of `bits` (so the
// symbols leave their cells alone) and placed on the symbol cells over
// their centres.
std::vector<PlacedCharacter> takeCharacters(std::uint8_t* bits, const char* characters, PictureArea area) {
    std::vector<PlacedCharacter> placed;
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            const char c = characters[row * screenColumns + column];
            if (!legible(c) || !cellShows(bits, row, column, c)) continue;
            for (int dy = 0; dy < 8; ++dy) bits[(row * 8 + dy) * rasterRowBytes + column] = 0;
            placed.push_back(
                {(column * 8 + 4) * area.columns / rasterWidth, (row * 8 + 4) * area.rows / rasterHeight, c});
        }
    }
    return placed;
}

}  // namespace

TerminalPicture::TerminalPicture(char** environment, bool utf8)
    : termInfo_(chafa_term_db_detect(chafa_term_db_get_default(), environment)),
      mode_(pictureModeOf(termInfo_, environment)),
      utf8_(utf8),
      linuxConsole_(linuxConsole(environment)) {}

TerminalPicture::~TerminalPicture() { chafa_term_info_unref(termInfo_); }

namespace {

// chafa's symbols for `pixels` (8 x 8 pixels a cell, `area` cells), with
// the texts put over them; the lines of the result joined by '\n'.
template <typename PutTexts>
std::string symbolsOf(const OneBitImage& pixels, PictureArea area, bool utf8, bool linuxConsole,
                      ChafaTermInfo* termInfo, PutTexts putTexts) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, area.columns, area.rows);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_fg_color(config, screenWhite);
    chafa_canvas_config_set_bg_color(config, screenBlack);
    // Two colours are all the picture has: the terminal's own foreground
    // and background, so the text carries no colour sequences at all.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    const bool unicode = utf8 && !linuxConsole;
    const auto tags = unicode ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                             CHAFA_SYMBOL_TAG_DIAGONAL | CHAFA_SYMBOL_TAG_SPACE)
                              : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE);
    chafa_symbol_map_add_by_tags(symbols, tags);
    // No symbol may read as a digit: a number is shown as printed or not at all.
    if (!unicode) chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_DIGIT);
    if (utf8 && linuxConsole) {
        for (const SymbolRange& range : linuxConsoleSymbols) {
            chafa_symbol_map_add_by_range(symbols, static_cast<gunichar>(range.first),
                                          static_cast<gunichar>(range.last));
        }
    }
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    const std::vector<std::uint8_t> rgba = whiteOnBlackRgba(pixels);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), pixels.width, pixels.height,
                                 pixels.width * 4);
    putTexts(canvas);
    std::string out = printedCanvas(canvas, termInfo);
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_unref(config);
    return out;
}

// The raster at exactly the area's pixels, so chafa has nothing left to
// scale; grown twice or more, a line is thick enough already.
OneBitImage fittedPixels(const std::uint8_t* bits, PictureArea area) {
    const int width = area.columns * symbolCellPixels;
    const int height = area.rows * symbolCellPixels;
    return thickened(scaledImage(bits, ImageLayout{0, 0, width, height, 0, 0, width, height}), width < 2 * rasterWidth,
                     height < 2 * rasterHeight);
}

// The raster with the glyphs of `text` out of it: their cells are printed
// as text, and at a larger scale what is left of the cells shows what lies
// around. A text left out for want of room leaves no blot either.
std::vector<std::uint8_t> withoutGlyphs(const std::uint8_t* bits, const ShownText& text) {
    std::vector<std::uint8_t> raster(bits, bits + rasterRowBytes * rasterHeight);
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            const char c = textAt(text, row, column);
            if (c == 0) continue;
            const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
            for (int dy = 0; dy < cellPixels; ++dy) {
                raster[static_cast<std::size_t>((row * cellPixels + dy) * rasterRowBytes + column)] &=
                    static_cast<std::uint8_t>(~glyph[static_cast<std::size_t>(dy)]);
            }
        }
    }
    return raster;
}

// The raster at the layout's whole scale k: each raster column k pixels
// wide, each picture row showing the raster rows rasterRowsOf gives it.
OneBitImage scaledPixels(const std::uint8_t* raster, const SymbolLayout& layout) {
    const int k = layout.scale;
    const int width = layout.area.columns * symbolCellPixels;
    const int height = layout.area.rows * symbolCellPixels;
    OneBitImage pixels{width, height, (width + 7) / 8, {}};
    pixels.bits.assign(static_cast<std::size_t>(pixels.rowBytes * height), 0);
    for (int y = 0; y < height; ++y) {
        const auto [first, second] = rasterRowsOf(y, layout);
        for (int x = 0; x < width; ++x) {
            if (rasterPixel(raster, x / k, first) || rasterPixel(raster, x / k, second)) pixels.set(x, y);
        }
    }
    return thickened(pixels, k < 3, k < 3);
}

// The texts put over the symbols of `canvas`.
void putPlacedTexts(ChafaCanvas* canvas, const std::vector<PlacedText>& placed, PictureArea area) {
    // First, an ASCII symbol against a text's end that would read as part
    // of it (a letter, a sign, a point) gives way to a blank.
    for (const PlacedText& p : placed) {
        const int n = static_cast<int>(p.text.size());
        const int dx = p.down ? 0 : 1, dy = p.down ? 1 : 0;
        for (const auto& [x, y] :
             {std::pair{p.column - dx, p.row - dy}, std::pair{p.column + n * dx, p.row + n * dy}}) {
            if (x < 0 || y < 0 || x >= area.columns || y >= area.rows) continue;
            const gunichar beside = chafa_canvas_get_char_at(canvas, x, y);
            if (beside < 128 && (std::isalnum(static_cast<int>(beside)) != 0 ||
                                 std::strchr("+-.,", static_cast<int>(beside)) != nullptr)) {
                chafa_canvas_set_char_at(canvas, x, y, ' ');
            }
        }
    }
    for (const PlacedText& p : placed) {
        for (std::size_t i = 0; i < p.text.size(); ++i) {
            // A blank in a caption downwards shows what lies there.
            if (p.down && p.text[i] == ' ') continue;
            const int at = static_cast<int>(i);
            chafa_canvas_set_char_at(canvas, p.down ? p.column : p.column + at, p.down ? p.row + at : p.row,
                                     static_cast<gunichar>(static_cast<unsigned char>(p.text[i])));
        }
    }
}

}  // namespace

std::string TerminalPicture::convert(const std::uint8_t* bits, PictureArea area, const char* characters) const {
    if (area.columns < 1 || area.rows < 1) return {};
    std::vector<PlacedCharacter> placed;
    std::vector<std::uint8_t> withoutCharacters;
    if (characters != nullptr) {
        withoutCharacters.assign(bits, bits + rasterRowBytes * rasterHeight);
        placed = takeCharacters(withoutCharacters.data(), characters, area);
        bits = withoutCharacters.data();
    }
    const OneBitImage pixels = fittedPixels(bits, area);
    return symbolsOf(pixels, area, utf8_, linuxConsole_, termInfo_, [&](ChafaCanvas* canvas) {
        for (const PlacedCharacter& p : placed) {
            chafa_canvas_set_char_at(canvas, p.column, p.row, static_cast<gunichar>(p.c));
        }
    });
}

std::string TerminalPicture::convertLaidOut(const std::uint8_t* bits, const SymbolLayout& layout,
                                            const char* characters) const {
    if (layout.area.columns < 1 || layout.area.rows < 1) return {};
    const ShownText text = shownText(bits, characters);
    const std::vector<std::uint8_t> raster = withoutGlyphs(bits, text);
    // Fitted below the whole scales, as convert() scales, so that thin lines stay.
    const OneBitImage pixels =
        layout.scale < 1 ? fittedPixels(raster.data(), layout.area) : scaledPixels(raster.data(), layout);
    const std::vector<PlacedText> placed = placedTexts(text, layout);
    return symbolsOf(pixels, layout.area, utf8_, linuxConsole_, termInfo_,
                     [&](ChafaCanvas* canvas) { putPlacedTexts(canvas, placed, layout.area); });
}

std::string TerminalPicture::image(const OneBitImage& image, std::uint32_t foreground) const {
    switch (mode_) {
        case PictureMode::sixels: return sixelImage(image, foreground);
        case PictureMode::kitty: return kittyImage(image, foreground);
        case PictureMode::iterm2: return itermImage(image, foreground);
        case PictureMode::symbols: break;
    }
    return {};
}

}  // namespace bodeplot
