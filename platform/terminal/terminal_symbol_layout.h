#pragma once
// Where the screen's symbols go on a terminal of any size, and which of the
// screen's texts are printed as text there.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "screen/text_screen.h"

namespace bodeplot {

// A picture's size in character cells.
struct PictureArea {
    int columns = 0;
    int rows = 0;
};

// The largest area of at most `columns` x `rows` cells of cellWidth x
// cellHeight pixels that shows the screen in its proportions: every pixel
// row twice as tall as a pixel column is wide, so 16 wide to 10 high.
PictureArea fitPicture(int columns, int rows, int cellWidth, int cellHeight);

// Where symbols go on the terminal and how the screen lies in them.
//
// From 80 x 22 cells up the screen is drawn at a whole number `scale` of
// cells for each of its 8 x 8 pixel character cells, each way, the largest
// that fits (80 scale x 25 scale cells), centred. So every text the screen
// prints can be printed as text. A terminal of 24 rows or fewer (where even
// scale 1 is short of rows) shows two of the screen's text rows in one of
// its own, once for each row it lacks: `mergedRows`, each with the row
// after it, the pairs that hold the least printed text, pairs with none
// where there are (rows 21 and 22 of the plot).
//
// Smaller terminals get the largest area in the screen's proportions
// (fitPicture) at their top left, `scale` 0.
//
// At every size each text of the screen (a number, a caption, the title)
// is either printed whole, as on the screen, or left out: never shortened,
// never run into another. Where two would meet, the later one moves by a
// cell, or where that does not help, the less important one is left out:
// the title first, then the captions; the numbers last.
inline constexpr int maximumMergedRows = 3;
struct SymbolLayout {
    int column = 0;  // the picture's top left cell, from 0
    int row = 0;
    PictureArea area;  // its size in cells
    int scale = 0;     // terminal cells per character cell of the screen, each way
    // The screen's text rows (from 1, ascending) that share a terminal row
    // with the next; 0 for none.
    std::array<int, maximumMergedRows> mergedRows{};
};

// The terminal row (from 0, in the picture) that shows the screen's text
// row `row` (from 0) at scale 1 with `mergedRows` merged.
int mergedTerminalRow(int row, const std::array<int, maximumMergedRows>& mergedRows);
// The other way: the first of the text rows (from 0) that terminal row
// `row` (from 0, in the picture) shows, and how many, 1 or 2.
std::pair<int, int> textRowsOfTerminalRow(int row, const std::array<int, maximumMergedRows>& mergedRows);

// The layout for a terminal of `columns` x `rows` cells of cellWidth x
// cellHeight pixels (the proportions matter only below 80 x 22), for the
// screen whose printed characters are `characters` (80 x 25, row by row,
// 0 for none; null for none at all) over its raster `bits`.
SymbolLayout layoutSymbols(int columns, int rows, int cellWidth, int cellHeight, const std::uint8_t* bits,
                           const char* characters);

// A printed character a symbol cell can show as itself: printable ASCII,
// the blank too, so that a line next to a text does not bleed into it.
inline bool legible(char c) { return c >= ' ' && c <= '~'; }

// What each of the screen's 80 x 25 character cells shows as text: the
// character, or 0 where it shows none.
using ShownText = std::array<char, screenRows * screenColumns>;

inline char& textAt(ShownText& text, int row, int column) {
    return text[static_cast<std::size_t>(row * screenColumns + column)];
}
inline char textAt(const ShownText& text, int row, int column) {
    return text[static_cast<std::size_t>(row * screenColumns + column)];
}

// What the screen's raster `bits` shows of its printed `characters` (80 x
// 25, 0 for none; null for none at all) as text.
ShownText shownText(const std::uint8_t* bits, const char* characters);

// The screen's pixel rows (one, or two for a shared row) that picture
// pixel row y shows, at a whole scale.
std::pair<int, int> rasterRowsOf(int y, const SymbolLayout& layout);

struct PlacedText {
    int column, row;  // the terminal cell of its first character, from 0, in the picture
    bool down;        // one character a row, downwards
    std::string text;
};

// The texts the screen shows, laid out as `layout` says: characters side
// by side in a row as one text (blanks at either end left out), single
// characters in neighbouring rows of one column as one text downwards;
// each whole or left out (see SymbolLayout).
std::vector<PlacedText> placedTexts(const ShownText& text, const SymbolLayout& layout);

}  // namespace bodeplot
