#pragma once
// The text cursor and the flow of text over the 80 x 25 character cells,
// shared by the text screen and the graphics screen. A surface S is a record
// with a `TextCursor cursor` and two free functions found by argument-
// dependent lookup:
//   putCell(S&, int row, int column, char c)   writes one character cell
//   scrollTextArea(S&)                         moves rows 2..24 up to 1..23 and blanks row 24
// Row 25 never scrolls; only clearing the screen writes it, or a cursor placed there.
#include <string_view>

namespace bodeplot {

inline constexpr int screenRows = 25;
inline constexpr int screenColumns = 80;
inline constexpr int textAreaRows = 24;

// Column 81 means the row is filled up to column 80: the next character
// written goes to the next row, after a line end.
struct TextCursor {
    int row = 1;
    int column = 1;
};

// Column 1 of the next row; from row 24 or 25 the text area scrolls instead
// and the cursor lands on row 24.
template <class Surface>
void lineEnd(Surface& s) {
    if (s.cursor.row >= textAreaRows) {
        scrollTextArea(s);
        s.cursor.row = textAreaRows;
    } else {
        ++s.cursor.row;
    }
    s.cursor.column = 1;
}

// Writes characters from the cursor on, wrapping at column 80, with no fit rule.
template <class Surface>
void writeCharacters(Surface& s, std::string_view text) {
    for (char c : text) {
        if (s.cursor.column > screenColumns) lineEnd(s);
        putCell(s, s.cursor.row, s.cursor.column, c);
        ++s.cursor.column;
    }
}

// A string that does not fit in the rest of the row starts on a new one,
// unless the cursor is already at the row's start.
template <class Surface>
void writeFitted(Surface& s, std::string_view text) {
    const int roomLeft = screenColumns + 1 - s.cursor.column;
    if (!text.empty() && static_cast<int>(text.size()) > roomLeft && s.cursor.column != 1) lineEnd(s);
    writeCharacters(s, text);
}

}  // namespace bodeplot
