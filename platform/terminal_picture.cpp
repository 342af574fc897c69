#include "platform/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

bool insideMultiplexer(char** environment) {
    const char* tmux = environmentValue(environment, "TMUX");
    if (tmux != nullptr && *tmux != '\0') return true;
    const char* term = environmentValue(environment, "TERM");
    const std::string_view name = term != nullptr ? term : "";
    return name.substr(0, 4) == "tmux" || name.substr(0, 6) == "screen";
}

PictureMode bestModeOf(const ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PictureMode::kitty;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PictureMode::iterm2;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PictureMode::sixels;
    return PictureMode::symbols;
}

ChafaPixelMode chafaPixelMode(PictureMode mode) {
    switch (mode) {
        case PictureMode::sixels: return CHAFA_PIXEL_MODE_SIXELS;
        case PictureMode::kitty: return CHAFA_PIXEL_MODE_KITTY;
        case PictureMode::iterm2: return CHAFA_PIXEL_MODE_ITERM2;
        case PictureMode::symbols: break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

// chafa works on 8 x 8 pixels a cell when it picks symbols.
constexpr int symbolCellPixels = 8;

// The first source pixel of target pixel t of `target` over `source`
// pixels, and the one after its last: every source pixel the target pixel
// covers, at least one.
std::pair<int, int> coveredSpan(int t, int target, int source) {
    const int first = static_cast<int>(static_cast<long long>(t) * source / target);
    const int end = static_cast<int>((static_cast<long long>(t + 1) * source + target - 1) / target);
    return {first, std::max(end, first + 1)};
}

// The raster at exactly width x height pixels, so chafa has nothing left
// to scale: a pixel is set when any raster pixel it covers is, so one-pixel
// lines survive shrinking and growing stays sharp.
std::vector<bool> scaledRaster(const std::uint8_t* bits, int width, int height) {
    std::vector<bool> scaled(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<std::pair<int, int>> columnSpans(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) columnSpans[static_cast<std::size_t>(x)] = coveredSpan(x, width, rasterWidth);
    for (int y = 0; y < height; ++y) {
        const auto [rowFirst, rowEnd] = coveredSpan(y, height, rasterHeight);
        for (int x = 0; x < width; ++x) {
            const auto [columnFirst, columnEnd] = columnSpans[static_cast<std::size_t>(x)];
            bool on = false;
            for (int sy = rowFirst; sy < rowEnd && !on; ++sy) {
                for (int sx = columnFirst; sx < columnEnd && !on; ++sx) on = rasterPixel(bits, sx, sy);
            }
            scaled[static_cast<std::size_t>(y * width + x)] = on;
        }
    }
    return scaled;
}

// Every set pixel grown by one to either side, across and down where asked.
// chafa picks, per cell, the symbol closest to the cell's pixels, and a
// one-pixel line that lies between the strokes of the symbols is closest to
// a blank: lines three pixels wide always find a stroke.
std::vector<bool> thickened(const std::vector<bool>& pixels, int width, int height, bool across, bool down) {
    const int dx = across ? 1 : 0;
    const int dy = down ? 1 : 0;
    std::vector<bool> grown(pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!pixels[static_cast<std::size_t>(y * width + x)]) continue;
            for (int ny = std::max(y - dy, 0); ny <= std::min(y + dy, height - 1); ++ny) {
                for (int nx = std::max(x - dx, 0); nx <= std::min(x + dx, width - 1); ++nx) {
                    grown[static_cast<std::size_t>(ny * width + nx)] = true;
                }
            }
        }
    }
    return grown;
}

std::vector<std::uint8_t> whiteOnBlackRgba(const std::vector<bool>& pixels) {
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    std::size_t at = 0;
    for (const bool on : pixels) {
        const std::uint8_t level = on ? 255 : 0;
        rgba[at++] = level;
        rgba[at++] = level;
        rgba[at++] = level;
        rgba[at++] = 255;
    }
    return rgba;
}

}  // namespace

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

std::string TerminalPicture::convert(const std::uint8_t* bits, PictureArea area, int cellWidth, int cellHeight) const {
    if (area.columns < 1 || area.rows < 1) return {};
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, area.columns, area.rows);
    chafa_canvas_config_set_pixel_mode(config, chafaPixelMode(mode_));
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_fg_color(config, 0xFFFFFF);
    chafa_canvas_config_set_bg_color(config, 0x000000);
    ChafaSymbolMap* symbols = nullptr;
    if (mode_ == PictureMode::symbols) {
        // Two colours are all the picture has: the terminal's own foreground
        // and background, so the text carries no colour sequences at all.
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
        symbols = chafa_symbol_map_new();
        const auto tags = utf8_ ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                CHAFA_SYMBOL_TAG_DIAGONAL | CHAFA_SYMBOL_TAG_SPACE)
                                : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE);
        chafa_symbol_map_add_by_tags(symbols, tags);
        chafa_canvas_config_set_symbol_map(config, symbols);
        chafa_canvas_config_set_work_factor(config, 1.0f);
    } else {
        chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
        chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
    }
    const int width = area.columns * (symbols != nullptr ? symbolCellPixels : cellWidth);
    const int height = area.rows * (symbols != nullptr ? symbolCellPixels : cellHeight);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    std::vector<bool> pixels = scaledRaster(bits, width, height);
    // Grown twice or more, a line is thick enough already.
    if (symbols != nullptr) {
        pixels = thickened(pixels, width, height, width < 2 * rasterWidth, height < 2 * rasterHeight);
    }
    const std::vector<std::uint8_t> rgba = whiteOnBlackRgba(pixels);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height, width * 4);
    GString* printed = chafa_canvas_print(canvas, termInfo_);
    std::string out(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    if (symbols != nullptr) chafa_symbol_map_unref(symbols);
    chafa_canvas_config_unref(config);
    return out;
}

}  // namespace bodeplot
