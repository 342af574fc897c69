#pragma once
// The 80 x 25 character text screen as plain memory: cells and cursor.
#include <array>

#include "screen/text_flow.h"

namespace bodeplot {

struct TextScreen {
    // cells[row - 1][column - 1]
    std::array<std::array<char, screenColumns>, screenRows> cells{};
    TextCursor cursor;
};

// Blank all 25 rows; cursor to row 1, column 1.
void clearTextScreen(TextScreen& screen);

void putCell(TextScreen& screen, int row, int column, char c);
void scrollTextArea(TextScreen& screen);

// The character at a cell, for back ends and tests.
inline char cellAt(const TextScreen& screen, int row, int column) { return screen.cells[row - 1][column - 1]; }

}  // namespace bodeplot
