/*
 * Gives the text flow its cell writes and scrolling, turning rows and columns counted from 1 into
 * array indexes.
 */
#include "screen/text_screen.h"

namespace bodeplot {

void clearTextScreen(TextScreen& screen) {
    for (auto& row : screen.cells) row.fill(' ');
    screen.cursor = TextCursor{};
}

void putCell(TextScreen& screen, int row, int column, char c) { screen.cells[row - 1][column - 1] = c; }

void scrollTextArea(TextScreen& screen) {
    // From the top down, so that each row is copied before it is overwritten.
    for (int r = 1; r < textAreaRows; ++r) screen.cells[r - 1] = screen.cells[r];
    screen.cells[textAreaRows - 1].fill(' ');
}

}  // namespace bodeplot
