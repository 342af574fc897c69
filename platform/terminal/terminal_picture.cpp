#include "platform/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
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

// Text rows the whole scale needs at least: three short of the screen, a
// pair of rows that holds the least text then sharing a terminal row for
// each row short.
constexpr int minimumWholeRows = screenRows - maximumMergedRows;
constexpr int cellPixels = 8;  // a character cell of the screen, each way

// What each of the screen's 80 x 25 character cells shows as text: the
// character, or 0 where it shows none.
using ShownText = std::array<char, screenRows * screenColumns>;

char& textAt(ShownText& text, int row, int column) {
    return text[static_cast<std::size_t>(row * screenColumns + column)];
}
char textAt(const ShownText& text, int row, int column) {
    return text[static_cast<std::size_t>(row * screenColumns + column)];
}

// A cell (row and column from 0) shows the printed character c while its
// glyph's pixels are all lit: the curves, drawn after the texts, only add
// pixels, and a letter they cross still reads as that letter.
bool cellStillShows(const std::uint8_t* bits, int row, int column, char c) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    for (int dy = 0; dy < cellPixels; ++dy) {
        const std::uint8_t cell = bits[(row * cellPixels + dy) * rasterRowBytes + column];
        const std::uint8_t lit = glyph[static_cast<std::size_t>(dy)];
        if ((cell & lit) != lit) return false;
    }
    return true;
}

bool cellDark(const std::uint8_t* bits, int row, int column) {
    for (int dy = 0; dy < cellPixels; ++dy) {
        if (bits[(row * cellPixels + dy) * rasterRowBytes + column] != 0) return false;
    }
    return true;
}

// A printed blank shows as a blank while its cell is dark, and between two
// letters of one text even where a curve goes through it: the text reads
// on. A blank at a text's end with a curve through it shows the curve.
ShownText shownText(const std::uint8_t* bits, const char* characters) {
    ShownText text{};
    if (characters == nullptr) return text;
    const auto printed = [&](int row, int column) { return characters[row * screenColumns + column]; };
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns; ++column) {
            const char c = printed(row, column);
            if (!legible(c) || !cellStillShows(bits, row, column, c)) continue;
            if (c != ' ' || cellDark(bits, row, column)) textAt(text, row, column) = c;
        }
        for (int column = 0; column < screenColumns; ++column) {
            if (printed(row, column) != ' ' || textAt(text, row, column) != 0) continue;
            int left = column - 1, right = column + 1;
            while (left >= 0 && printed(row, left) == ' ') --left;
            while (right < screenColumns && printed(row, right) == ' ') ++right;
            if (left >= 0 && right < screenColumns && textAt(text, row, left) > ' ' && textAt(text, row, right) > ' ') {
                textAt(text, row, column) = ' ';
            }
        }
    }
    return text;
}

// The text rows (from 1, ascending) that share a terminal row with the next
// one on a terminal `count` rows short of the screen, one pair after
// another: of the pairs of neighbouring rows not yet taken, the one where
// the fewest characters would fall on one another, then the one with the
// least text, then the fewest lit pixels; the lowest such pair.
std::array<int, maximumMergedRows> mergedRowsFor(const std::uint8_t* bits, const ShownText& text, int count) {
    std::array<int, maximumMergedRows> merged{};
    std::array<bool, screenRows> taken{};
    for (int n = 0; n < std::min(count, maximumMergedRows); ++n) {
        std::array<long, 3> best{};
        int bestRow = 0;
        for (int row = 1; row < screenRows; ++row) {
            if (taken[static_cast<std::size_t>(row - 1)] || taken[static_cast<std::size_t>(row)]) continue;
            long collisions = 0, characters = 0, lit = 0;
            for (int column = 0; column < screenColumns; ++column) {
                const bool upper = textAt(text, row - 1, column) > ' ';
                const bool lower = textAt(text, row, column) > ' ';
                collisions += upper && lower ? 1 : 0;
                characters += (upper ? 1 : 0) + (lower ? 1 : 0);
            }
            for (int y = (row - 1) * cellPixels; y < (row + 1) * cellPixels; ++y) {
                for (int b = 0; b < rasterRowBytes; ++b) lit += std::popcount(bits[y * rasterRowBytes + b]);
            }
            const std::array<long, 3> cost{collisions, characters, lit};
            if (bestRow == 0 || cost <= best) {
                best = cost;
                bestRow = row;
            }
        }
        if (bestRow == 0) break;
        merged[static_cast<std::size_t>(n)] = bestRow;
        taken[static_cast<std::size_t>(bestRow - 1)] = taken[static_cast<std::size_t>(bestRow)] = true;
    }
    std::sort(merged.begin(), merged.begin() + std::min(count, maximumMergedRows));
    return merged;
}

// The screen's pixel rows (one, or two for a shared row) that picture
// pixel row y shows.
std::pair<int, int> rasterRowsOf(int y, const SymbolLayout& layout) {
    if (layout.mergedRows[0] == 0) return {y / layout.scale, y / layout.scale};
    const auto [textRow, rows] = textRowsOfTerminalRow(y / cellPixels, layout.mergedRows);
    const int dy = y % cellPixels;
    if (rows == 1) return {textRow * cellPixels + dy, textRow * cellPixels + dy};
    const int first = textRow * cellPixels + 2 * dy;
    return {first, first + 1};
}

struct PlacedText {
    int column, row;  // the terminal cell of its first character, from 0, in the picture
    bool down;        // one character a row, downwards
    std::string text;
};

// A text of the screen: characters side by side in a row (blanks at either
// end left out), or single characters in neighbouring rows of one column,
// downwards.
struct TextRun {
    int row, column;  // its first character on the screen, from 0
    bool down;
    std::string text;
    int importance;  // which is kept where two meet: the higher
};

bool isNumber(std::string_view text) {
    return text.find_first_of("0123456789") != std::string_view::npos &&
           text.find_first_not_of("0123456789+-.Ee ") == std::string_view::npos;
}

std::vector<TextRun> textRuns(const ShownText& text, bool joinPieces) {
    const auto importance = [](int row, const std::string& run) { return isNumber(run) ? 2 : row == 0 ? 0 : 1; };
    std::vector<TextRun> runs;
    ShownText single{};
    for (int row = 0; row < screenRows; ++row) {
        for (int column = 0; column < screenColumns;) {
            if (textAt(text, row, column) == 0) {
                ++column;
                continue;
            }
            int end = column;
            while (end < screenColumns && textAt(text, row, end) != 0) ++end;
            int first = column, last = end - 1;
            while (first <= last && textAt(text, row, first) == ' ') ++first;
            while (last >= first && textAt(text, row, last) == ' ') --last;
            const int n = last - first + 1;
            if (n < 1) {
                // Blanks alone: between the letters of a caption downwards.
                for (int c = column; c < end; ++c) textAt(single, row, c) = ' ';
            } else if (n == 1) {
                textAt(single, row, first) = textAt(text, row, first);
            } else {
                std::string run;
                for (int c = first; c <= last; ++c) run += textAt(text, row, c);
                const int kept = importance(row, run);
                runs.push_back({row, first, false, std::move(run), kept});
            }
            column = end;
        }
    }
    for (int column = 0; column < screenColumns; ++column) {
        for (int row = 0; row < screenRows;) {
            if (textAt(single, row, column) == 0) {
                ++row;
                continue;
            }
            int end = row;
            // Fitted, the pieces of a caption one row apart go together:
            // squeezed, they would meet and leave one out.
            const auto joins = [&](int r) {
                return textAt(single, r, column) != 0 ||
                       (joinPieces && r + 1 < screenRows && textAt(single, r + 1, column) > ' ' &&
                        textAt(text, r, column) == 0);
            };
            while (end < screenRows && joins(end)) ++end;
            int first = row, last = end - 1;
            while (first <= last && textAt(single, first, column) == ' ') ++first;
            while (last >= first && textAt(single, last, column) == ' ') --last;
            if (first <= last) {
                std::string run;
                for (int r = first; r <= last; ++r) run += textAt(single, r, column) != 0 ? textAt(single, r, column) : ' ';
                const int kept = importance(first, run);
                // A single character stands as a text of one across.
                const bool down = run.size() > 1;
                runs.push_back({first, column, down, std::move(run), kept});
            }
            row = end;
        }
    }
    return runs;
}

int floorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// The cell (column, row, in the picture) where a run's first character goes.
// At a whole scale the run is centred on the cells its screen cells cover;
// fitted, on the cell over its screen cells' middle.
std::pair<int, int> runPlace(const TextRun& run, const SymbolLayout& layout) {
    const int n = static_cast<int>(run.text.size());
    const int k = layout.scale;
    if (k >= 1) {
        const int row = k == 1 ? mergedTerminalRow(run.row, layout.mergedRows)
                               : run.row * k + (run.down ? (n * k - n) / 2 : (k - 1) / 2);
        const int column = run.column * k + (run.down ? (k - 1) / 2 : (n * k - n) / 2);
        return {column, row};
    }
    const long long columns = layout.area.columns, rows = layout.area.rows;
    if (run.down) {
        // Rows: n cells about the middle of the run's screen rows, rounded.
        return {floorDiv((run.column * cellPixels + cellPixels / 2) * columns, rasterWidth),
                floorDiv((2LL * run.row + n) * rows - n * screenRows + screenRows, 2LL * screenRows)};
    }
    return {floorDiv((2LL * run.column + n) * columns - n * screenColumns + screenColumns, 2LL * screenColumns),
            floorDiv((run.row * cellPixels + cellPixels / 2) * rows, rasterHeight)};
}

// The runs as printed in `area`: each at its place, or moved by a cell
// where it would meet one printed before it; the most important first,
// and those that find no room left out. Two texts meet where they share a
// cell, or where one ends right beside the other, so that they would read
// as one.
std::vector<PlacedText> placedTexts(const ShownText& text, const SymbolLayout& layout) {
    std::vector<TextRun> runs = textRuns(text, layout.scale < 1);
    std::stable_sort(runs.begin(), runs.end(),
                     [](const TextRun& a, const TextRun& b) { return a.importance > b.importance; });
    const int width = layout.area.columns, height = layout.area.rows;
    // What a cell holds: a character of a text across or of one downwards
    // (a single character counts as one downwards: it could read on down a
    // column), and what must not come next to it: beside, any text; above
    // or below a text downwards, none downwards.
    enum : std::uint8_t { acrossText = 1, downText = 2, beside = 4, aboveOrBelow = 8 };
    constexpr std::uint8_t anyText = acrossText | downText;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)), 0);
    const auto at = [&](int x, int y) -> std::uint8_t* {
        if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return &cells[static_cast<std::size_t>(y * width + x)];
    };
    // A run's own cells, and those around it that must not hold another
    // text, with what they hold or keep off.
    const auto visit = [](const TextRun& run, int x, int y, auto&& onCell) {
        const int n = static_cast<int>(run.text.size());
        const bool column = run.down || n == 1;
        const std::uint8_t own = column ? downText : acrossText;
        if (run.down) {
            onCell(x, y - 1, aboveOrBelow);
            onCell(x, y + n, aboveOrBelow);
        } else {
            onCell(x - 1, y, beside);
            onCell(x + n, y, beside);
        }
        for (int i = 0; i < n; ++i) {
            onCell(run.down ? x : x + i, run.down ? y + i : y, own);
            if (run.down) {
                onCell(x - 1, y + i, beside);
                onCell(x + 1, y + i, beside);
            }
        }
    };
    const auto clash = [](std::uint8_t holds, std::uint8_t wanted) {
        if ((wanted & anyText) != 0) {
            return (holds & (anyText | beside)) != 0 || ((wanted & downText) != 0 && (holds & aboveOrBelow) != 0);
        }
        return (wanted & beside) != 0 ? (holds & anyText) != 0 : (holds & downText) != 0;
    };
    std::vector<PlacedText> placed;
    for (const TextRun& run : runs) {
        const int n = static_cast<int>(run.text.size());
        const int runWidth = run.down ? 1 : n, runHeight = run.down ? n : 1;
        if (runWidth > width || runHeight > height) continue;
        auto [column, row] = runPlace(run, layout);
        column = std::clamp(column, 0, width - runWidth);
        row = std::clamp(row, 0, height - runHeight);
        const std::pair<int, int> moves[] = {{0, 0}, {run.down ? 0 : 1, run.down ? 1 : 0},
                                             {run.down ? 0 : -1, run.down ? -1 : 0}, {run.down ? 1 : 0, run.down ? 0 : 1},
                                             {run.down ? -1 : 0, run.down ? 0 : -1}};
        for (const auto& [mx, my] : moves) {
            const int x = column + mx, y = row + my;
            if (x < 0 || y < 0 || x + runWidth > width || y + runHeight > height) continue;
            bool meets = false;
            visit(run, x, y, [&](int cx, int cy, std::uint8_t wanted) {
                const std::uint8_t* cell = at(cx, cy);
                meets = meets || (cell != nullptr && clash(*cell, wanted));
            });
            if (meets) continue;
            visit(run, x, y, [&](int cx, int cy, std::uint8_t wanted) {
                if (std::uint8_t* cell = at(cx, cy)) *cell = static_cast<std::uint8_t>(*cell | wanted);
            });
            placed.push_back({x, y, run.down, run.text});
            break;
        }
    }
    return placed;
}

}  // namespace

int mergedTerminalRow(int row, const std::array<int, maximumMergedRows>& mergedRows) {
    int terminalRow = row;
    for (const int merged : mergedRows) {
        if (merged > 0 && row >= merged) --terminalRow;
    }
    return terminalRow;
}

std::pair<int, int> textRowsOfTerminalRow(int row, const std::array<int, maximumMergedRows>& mergedRows) {
    int textRow = row;
    for (const int merged : mergedRows) {
        if (merged > 0 && textRow >= merged) ++textRow;
    }
    for (const int merged : mergedRows) {
        if (merged > 0 && textRow == merged - 1) return {textRow, 2};
    }
    return {textRow, 1};
}

SymbolLayout layoutSymbols(int columns, int rows, int cellWidth, int cellHeight, const std::uint8_t* bits,
                           const char* characters) {
    SymbolLayout layout;
    if (columns >= screenColumns && rows >= minimumWholeRows) {
        layout.scale = std::max(1, std::min(columns / screenColumns, rows / screenRows));
        layout.area = {screenColumns * layout.scale, screenRows * layout.scale};
        if (rows < screenRows) {
            layout.area.rows = rows;
            std::vector<std::uint8_t> none;
            if (bits == nullptr) {
                none.assign(static_cast<std::size_t>(rasterRowBytes * rasterHeight), 0);
                bits = none.data();
            }
            layout.mergedRows = mergedRowsFor(bits, shownText(bits, characters), screenRows - rows);
        }
        layout.column = (columns - layout.area.columns) / 2;
        layout.row = (rows - layout.area.rows) / 2;
        return layout;
    }
    layout.area = fitPicture(columns, rows, cellWidth, cellHeight);
    return layout;
}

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

namespace {

// chafa's symbols for `pixels` (8 x 8 pixels a cell, `area` cells), with
// the texts put over them; the lines of the result joined by '\n'.
template <typename PutTexts>
std::string symbolsOf(const OneBitImage& pixels, PictureArea area, bool utf8, ChafaTermInfo* termInfo,
                      PutTexts putTexts) {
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
    const auto tags = utf8 ? static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                           CHAFA_SYMBOL_TAG_DIAGONAL | CHAFA_SYMBOL_TAG_SPACE)
                           : static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_ASCII | CHAFA_SYMBOL_TAG_SPACE);
    chafa_symbol_map_add_by_tags(symbols, tags);
    // No symbol may read as a digit: a number is shown as printed or not at all.
    if (!utf8) chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_DIGIT);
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
    const int width = area.columns * symbolCellPixels;
    const int height = area.rows * symbolCellPixels;
    // The raster at exactly width x height pixels, so chafa has nothing
    // left to scale; grown twice or more, a line is thick enough already.
    const OneBitImage pixels = thickened(scaledImage(bits, ImageLayout{0, 0, width, height, 0, 0, width, height}),
                                         width < 2 * rasterWidth, height < 2 * rasterHeight);
    return symbolsOf(pixels, area, utf8_, termInfo_, [&](ChafaCanvas* canvas) {
        for (const PlacedCharacter& p : placed) {
            chafa_canvas_set_char_at(canvas, p.column, p.row, static_cast<gunichar>(p.c));
        }
    });
}

std::string TerminalPicture::convertLaidOut(const std::uint8_t* bits, const SymbolLayout& layout,
                                            const char* characters) const {
    if (layout.area.columns < 1 || layout.area.rows < 1) return {};
    const ShownText text = shownText(bits, characters);
    // The glyphs out of the picture: their cells are printed as text, and
    // at a larger scale what is left of the cells shows what lies around.
    // A text left out for want of room leaves no blot either.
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
    const int k = layout.scale;
    const int width = layout.area.columns * symbolCellPixels;
    const int height = layout.area.rows * symbolCellPixels;
    OneBitImage pixels;
    if (k < 1) {
        // Fitted: as convert() scales, so that thin lines stay.
        pixels = thickened(scaledImage(raster.data(), ImageLayout{0, 0, width, height, 0, 0, width, height}),
                           width < 2 * rasterWidth, height < 2 * rasterHeight);
    } else {
        pixels = OneBitImage{width, height, (width + 7) / 8, {}};
        pixels.bits.assign(static_cast<std::size_t>(pixels.rowBytes * height), 0);
        for (int y = 0; y < height; ++y) {
            const auto [first, second] = rasterRowsOf(y, layout);
            for (int x = 0; x < width; ++x) {
                if (rasterPixel(raster.data(), x / k, first) || rasterPixel(raster.data(), x / k, second)) {
                    pixels.set(x, y);
                }
            }
        }
        pixels = thickened(pixels, k < 3, k < 3);
    }
    const std::vector<PlacedText> placed = placedTexts(text, layout);
    return symbolsOf(pixels, layout.area, utf8_, termInfo_, [&](ChafaCanvas* canvas) {
        // First, an ASCII symbol against a text's end that would read as
        // part of it (a letter, a sign, a point) gives way to a blank.
        for (const PlacedText& p : placed) {
            const int n = static_cast<int>(p.text.size());
            const int dx = p.down ? 0 : 1, dy = p.down ? 1 : 0;
            for (const auto& [x, y] : {std::pair{p.column - dx, p.row - dy}, std::pair{p.column + n * dx, p.row + n * dy}}) {
                if (x < 0 || y < 0 || x >= layout.area.columns || y >= layout.area.rows) continue;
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
    });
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
