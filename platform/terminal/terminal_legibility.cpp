/*
 * Tests whether glyphs can still be told apart once the screen is shrunk to a given size. The 8
 * pixels of a cell need not divide evenly among picture pixels, so cells at different places may
 * be sampled differently; the distinct samplings of columns and of rows are gathered first, and
 * the glyphs are compared under every pairing of them. A single clash refuses the size.
 */
#include "platform/terminal/terminal_legibility.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/kit/screen_fit.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

namespace {

constexpr int cellPixels = 8;
constexpr int fewestCellPixels = 4;

// The spans of the cell's 8 pixels (from its first) each picture pixel of
// it shows.
using CellSpans = std::vector<std::pair<int, int>>;

// The different ways the picture's `target` pixels show the cells of a
// `source` (640 or 200) line.
std::vector<CellSpans> cellSpansOf(int target, int source) {
    std::vector<CellSpans> ways;
    CellSpans cell;
    int cellIndex = 0;
    const auto keep = [&] {
        // Cells sampled alike are kept once, so glyphs are compared per distinct pattern and not
        // for each column or row of the screen.
        if (!cell.empty() && std::find(ways.begin(), ways.end(), cell) == ways.end()) ways.push_back(cell);
        cell.clear();
    };
    for (int t = 0; t < target; ++t) {
        const auto [first, end] = shownSpan(t, target, source);
        // A picture pixel belongs to the cell its first source pixel lies in: a span from 17 goes
        // to cell 2 and is stored as starting at 1.
        if (first / cellPixels != cellIndex) {
            keep();
            cellIndex = first / cellPixels;
        }
        cell.emplace_back(first - cellIndex * cellPixels, end - cellIndex * cellPixels);
    }
    keep();
    return ways;
}

// The glyph of c as the picture shows it: a pixel lit where any glyph pixel
// it covers is, row by row.
std::vector<bool> shownGlyph(char c, const CellSpans& columns, const CellSpans& rows) {
    const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
    std::vector<bool> shown;
    shown.reserve(columns.size() * rows.size());
    for (const auto& [top, bottom] : rows) {
        for (const auto& [left, right] : columns) {
            bool on = false;
            for (int y = top; y < bottom && !on; ++y) {
                for (int x = left; x < right && !on; ++x) {
                    // Bit 7 is the leftmost column, so x = 0 shifts by 7.
                    on = ((glyph[static_cast<std::size_t>(y)] >> (cellPixels - 1 - x)) & 1u) != 0;
                }
            }
            shown.push_back(on);
        }
    }
    return shown;
}

}  // namespace

std::string usedGlyphs(const char* characters) {
    std::array<bool, 128> used{};
    for (int i = 0; i < screenRows * screenColumns; ++i) {
        const auto c = static_cast<unsigned char>(characters[i]);
        if (c > ' ' && c <= '~') used[c] = true;
    }
    std::string glyphs;
    for (std::size_t c = 0; c < used.size(); ++c) {
        if (used[c]) glyphs += static_cast<char>(c);
    }
    return glyphs;
}

bool glyphsStayApart(std::string_view glyphs, int width, int height) {
    if (width < screenColumns * fewestCellPixels || height < screenRows * fewestCellPixels) return false;
    for (const CellSpans& columns : cellSpansOf(std::min(width, rasterWidth), rasterWidth)) {
        for (const CellSpans& rows : cellSpansOf(std::min(height, rasterHeight), rasterHeight)) {
            std::vector<std::vector<bool>> every;
            for (char c = ' '; c <= '~'; ++c) every.push_back(shownGlyph(c, columns, rows));
            for (const char c : glyphs) {
                const std::vector<bool> shown = shownGlyph(c, columns, rows);
                // The list holds the glyph itself, so a count of 1 is normal; 2 means another
                // character looks the same here.
                if (std::count(every.begin(), every.end(), shown) > 1) return false;
            }
        }
    }
    return true;
}

}  // namespace bodeplot
