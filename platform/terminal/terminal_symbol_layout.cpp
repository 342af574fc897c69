#include "platform/terminal/terminal_symbol_layout.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kit/screen_fit.h"
#include "platform/terminal/terminal_query.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// The screen shows 640 pixel columns by 200 pixel rows of twice the height:
// 640 : 400, or 16 : 10.
constexpr int aspectWidth = 16;
constexpr int aspectHeight = 10;

// Text rows the whole scale needs at least: three short of the screen, a
// pair of rows that holds the least text then sharing a terminal row for
// each row short.
constexpr int minimumWholeRows = screenRows - maximumMergedRows;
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

}  // namespace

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

namespace {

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
            if (n == 1) {
                textAt(single, row, first) = textAt(text, row, first);
            } else if (n > 1) {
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
            std::string run;
            for (int r = row; r < end; ++r) run += textAt(single, r, column) != 0 ? textAt(single, r, column) : ' ';
            const int kept = importance(row, run);
            // A single character stands as a text of one across.
            const bool down = run.size() > 1;
            runs.push_back({row, column, down, std::move(run), kept});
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

}  // namespace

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
        const std::pair<int, int> moves[] = {{0, 0},
                                             {run.down ? 0 : 1, run.down ? 1 : 0},
                                             {run.down ? 0 : -1, run.down ? -1 : 0},
                                             {run.down ? 1 : 0, run.down ? 0 : 1},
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
        layout.scale = std::max(1, std::min({columns / screenColumns, rows / screenRows, largestPictureScale}));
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
