#include "platform/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_image.h"
#include "platform/terminal/terminal_query.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// The screen shows 640 pixel columns by 200 pixel rows of twice the height:
// 640 : 400, or 16 : 10.
constexpr int aspectWidth = 16;
constexpr int aspectHeight = 10;

const char* environmentValue(char** environment, std::string_view name) {
    if (environment == nullptr) return nullptr;
    for (char** entry = environment; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == '=') {
            return *entry + name.size() + 1;
        }
    }
    return nullptr;
}

PictureMode bestModeOf(const ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureMode::kitty;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureMode::iterm2;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureMode::sixels;
    return PictureMode::symbols;
}

// chafa works on 8 x 8 pixels a cell when it picks symbols.
constexpr int symbolCellPixels = 8;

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

// A printed character a symbol cell can show as itself: printable ASCII,
// the blank too, so that a line next to a text does not bleed into it.
bool legible(char c) { return c >= ' ' && c <= '~'; }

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
            placed.push_back({(column * 8 + 4) * area.columns / rasterWidth, (row * 8 + 4) * area.rows / rasterHeight, c});
        }
    }
    return placed;
}

}  // namespace

bool insideMultiplexer(char** environment) {
    const char* tmux = environmentValue(environment, "TMUX");
    if (tmux != nullptr && *tmux != '\0') return true;
    const char* term = environmentValue(environment, "TERM");
    const std::string_view name = term != nullptr ? term : "";
    return name.substr(0, 4) == "tmux" || name.substr(0, 6) == "screen";
}

bool mayAskTerminal(char** environment) {
    if (insideMultiplexer(environment)) return false;
    const char* term = environmentValue(environment, "TERM");
    return term == nullptr || std::string_view(term) != "linux";
}

std::optional<PictureMode> forcedPictureMode(char** environment) {
    const char* value = environmentValue(environment, "BODEPLOT_TERMINAL_PICTURE");
    if (value == nullptr) return std::nullopt;
    const std::string_view name(value);
    if (name == "sixel") return PictureMode::sixels;
    if (name == "kitty") return PictureMode::kitty;
    if (name == "iterm") return PictureMode::iterm2;
    if (name == "symbols") return PictureMode::symbols;
    return std::nullopt;
}

PictureMode pictureModeFromAnswers(const TerminalAnswers& answers, PictureMode fromEnvironment) {
    if (answers.kitty) return PictureMode::kitty;
    if (answers.sixels) return PictureMode::sixels;
    if (!answers.attributesSeen) return fromEnvironment;
    return fromEnvironment == PictureMode::iterm2 ? PictureMode::iterm2 : PictureMode::symbols;
}

PictureMode pictureModeFor(char** environment) {
    if (insideMultiplexer(environment)) return PictureMode::symbols;
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
    const PictureMode mode = bestModeOf(info);
    chafa_term_info_unref(info);
    return mode;
}

PictureArea fitPicture(int columns, int rows, int cellWidth, int cellHeight) {
    if (columns < 1 || rows < 1 || cellWidth < 1 || cellHeight < 1) return {};
    // Full width, and the height that keeps the proportions, rounded.
    const long long wide = static_cast<long long>(columns) * cellWidth * aspectHeight;
    const long long high = static_cast<long long>(aspectWidth) * cellHeight;
    int fittedRows = static_cast<int>((2 * wide + high) / (2 * high));
    if (fittedRows >= 1 && fittedRows <= rows) return {columns, fittedRows};
    if (fittedRows < 1) return {columns, 1};
    // Too tall: full height, and the width that keeps the proportions.
    const long long tall = static_cast<long long>(rows) * cellHeight * aspectWidth;
    const long long narrow = static_cast<long long>(aspectHeight) * cellWidth;
    const int fittedColumns = static_cast<int>((2 * tall + narrow) / (2 * narrow));
    return {std::clamp(fittedColumns, 1, columns), rows};
}

TerminalPicture::TerminalPicture(char** environment, bool utf8)
    : termInfo_(chafa_term_db_detect(chafa_term_db_get_default(), environment)),
      mode_(insideMultiplexer(environment) ? PictureMode::symbols : bestModeOf(termInfo_)),
      utf8_(utf8) {}

TerminalPicture::~TerminalPicture() { chafa_term_info_unref(termInfo_); }

std::string TerminalPicture::convert(const std::uint8_t* bits, PictureArea area, const char* characters) const {
    if (area.columns < 1 || area.rows < 1) return {};
    std::vector<PlacedCharacter> placed;
    std::vector<std::uint8_t> withoutCharacters;
    if (characters != nullptr) {
        withoutCharacters.assign(bits, bits + rasterRowBytes * rasterHeight);
        placed = takeCharacters(withoutCharacters.data(), characters, area);
        bits = withoutCharacters.data();
    }
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, area.columns, area.rows);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_fg_color(config, 0xFFFFFF);
    chafa_canvas_config_set_bg_color(config, 0x000000);
    // Two colours are all the picture has: the terminal's own foreground
    // and background, so the text carries no colour sequences at all.
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    const auto tags = utf8_ ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                            CHAFA_SYMBOL_TAG_DIAGONAL | CHAFA_SYMBOL_TAG_SPACE)
                            : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE);
    chafa_symbol_map_add_by_tags(symbols, tags);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    const int width = area.columns * symbolCellPixels;
    const int height = area.rows * symbolCellPixels;
    ChafaCanvas* canvas = chafa_canvas_new(config);
    // The raster at exactly width x height pixels, so chafa has nothing
    // left to scale; grown twice or more, a line is thick enough already.
    const OneBitImage pixels = thickened(scaledImage(bits, ImageLayout{0, 0, width, height, 0, 0, width, height}),
                                         width < 2 * rasterWidth, height < 2 * rasterHeight);
    const std::vector<std::uint8_t> rgba = whiteOnBlackRgba(pixels);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
    for (const PlacedCharacter& p : placed) chafa_canvas_set_char_at(canvas, p.column, p.row, static_cast<gunichar>(p.c));
    std::string out = printedCanvas(canvas, termInfo_);
    chafa_symbol_map_unref(symbols);
    chafa_canvas_config_unref(config);
    return out;
}

std::string TerminalPicture::image(const OneBitImage& image) const {
    switch (mode_) {
        case PictureMode::sixels: return sixelImage(image);
        case PictureMode::kitty: return kittyImage(image);
        case PictureMode::iterm2: return itermImage(image);
        case PictureMode::symbols: break;
    }
    return {};
}

}  // namespace bodeplot
