#include "platform/terminal/terminal_symbol_layout.h"

#include <algorithm>
#include <bit>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_query.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// The screen shows 640 pixel columns by 200 pixel rows of twice the height:
// 640 : 400, or 16 : 10.
constexpr int aspectWidth = 16;
constexpr int aspectHeight = 10;

// Text rows the whole scale needs at least: one short of the screen, the
// pair of rows that holds the least text then shares a terminal row.
constexpr int minimumWholeRows = screenRows - 1;
constexpr int cellPixels = 8;  // a character cell of the screen, each way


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

}  // namespace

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

namespace {

// The text row (from 1) that shares a terminal row with the next one on a
// terminal of 24 rows: of the pairs of neighbouring rows, the one where the
// fewest characters would fall on one another, then the one with the least
// text, then the fewest lit pixels; the lowest such pair.
int mergedRowFor(const std::uint8_t* bits, const ShownText& text) {
    std::array<long, 3> best{};
    int bestRow = 0;
    for (int row = 1; row < screenRows; ++row) {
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
    return bestRow;
}

// The terminal row (from 0, in the picture) that shows text row `row` (from
// 0) at scale 1.
int terminalRowOf(int row, const SymbolLayout& layout) {
    return layout.mergedRow > 0 && row >= layout.mergedRow ? row - 1 : row;
}

}  // namespace

// The screen's pixel rows (one, or two for the shared row) that picture
// pixel row y shows.
std::pair<int, int> rasterRowsOf(int y, const SymbolLayout& layout) {
    if (layout.mergedRow == 0) return {y / layout.scale, y / layout.scale};
    const int shared = (layout.mergedRow - 1) * cellPixels;
    if (y < shared) return {y, y};
    if (y < shared + cellPixels) {
        const int first = shared + 2 * (y - shared);
        return {first, first + 1};
    }
    return {y + cellPixels, y + cellPixels};
}

// The texts the screen shows, laid out at the layout's scale: characters
// side by side in a row as one text (blanks at either end left out), single
// characters in neighbouring rows of one column as one text downwards.
std::vector<PlacedText> placedTexts(const ShownText& text, const SymbolLayout& layout) {
    const int k = layout.scale;
    std::vector<PlacedText> placed;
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
            if (n == 1) {
                textAt(single, row, first) = textAt(text, row, first);
            } else if (n > 1) {
                std::string run;
                for (int c = first; c <= last; ++c) run += textAt(text, row, c);
                const int terminalRow = k == 1 ? terminalRowOf(row, layout) : row * k + (k - 1) / 2;
                placed.push_back({first * k + (n * k - n) / 2, terminalRow, false, std::move(run)});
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
            std::string run;
            while (end < screenRows && textAt(single, end, column) != 0) run += textAt(single, end++, column);
            const int n = end - row;
            const int terminalColumn = column * k + (k - 1) / 2;
            if (k == 1) {
                // Scale 1 keeps every row, or shares one: one text each.
                for (int r = row; r < end; ++r) {
                    placed.push_back(
                        {terminalColumn, terminalRowOf(r, layout), true, std::string(1, textAt(single, r, column))});
                }
            } else {
                placed.push_back({terminalColumn, row * k + (n * k - n) / 2, true, std::move(run)});
            }
            row = end;
        }
    }
    return placed;
}

SymbolLayout layoutSymbols(int columns, int rows, int cellWidth, int cellHeight, const std::uint8_t* bits,
                           const char* characters) {
    SymbolLayout layout;
    if (columns >= screenColumns && rows >= minimumWholeRows) {
        layout.scale = std::max(1, std::min({columns / screenColumns, rows / screenRows, largestPictureScale}));
        layout.area = {screenColumns * layout.scale, screenRows * layout.scale};
        if (rows < screenRows) {
            layout.area.rows = minimumWholeRows;
            std::vector<std::uint8_t> none;
            if (bits == nullptr) {
                none.assign(static_cast<std::size_t>(rasterRowBytes * rasterHeight), 0);
                bits = none.data();
            }
            layout.mergedRow = mergedRowFor(bits, shownText(bits, characters));
        }
        layout.column = (columns - layout.area.columns) / 2;
        layout.row = (rows - layout.area.rows) / 2;
        return layout;
    }
    layout.area = fitPicture(columns, rows, cellWidth, cellHeight);
    return layout;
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

}  // namespace bodeplot
