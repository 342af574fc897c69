#pragma once
// The text screen as terminal output: escape sequences that bring a terminal
// from what it shows to the current screen, the notice for a terminal too
// small to hold the screen, and the screen as plain text.
#include <string>
#include <string_view>

#include "screen/text_screen.h"

namespace bodeplot {

// The smallest terminal that shows the text screen as text: 80 columns,
// and 12 rows, the part of the screen around the cursor (see textViewTop).
inline constexpr int minimumTextColumns = screenColumns;
inline constexpr int minimumTextRows = 12;

// The rows of the text screen a terminal of `terminalRows` rows shows: the
// first of them (from 1). All 25 from row 1 where they fit; otherwise the
// view follows the cursor, as near the top as it can while holding the
// cursor's row. So 24 rows show rows 1 to 24, the text area, with the
// cursor on row 25 rows 2 to 25. The cursor of the text screen never gets
// to row 25 (a line end there stays on row 24), and only clearing writes
// that row: the banner, the prompt, what is typed and every report are all
// in view from 22 rows up (the last report is on row 22). Fewer rows show
// the rows above the cursor: what is typed, and the report just written.
int textViewTop(int cursorRow, int terminalRows);

// What the terminal shows of the text screen: rows firstRow to
// firstRow + rows - 1, drawn from the terminal's top left. `valid` is false
// when the terminal holds something else (nothing yet, the picture, the
// notice, or a screen lost to a resize).
struct DrawnText {
    TextScreen shown;
    int firstRow = 1;
    int rows = screenRows;
    bool valid = false;
};

// Output that draws rows firstRow to firstRow + rows - 1 of `text` from the
// terminal's first row: only the changed cells when the terminal holds
// `drawn` of those same rows, every cell otherwise; then the cursor goes to
// the console's cursor (column 81 shows on column 80) and is made visible.
// Empty when nothing changed. Cells outside printable ASCII show as
// themselves in UTF-8 (codes 128 to 255 as Latin-1) when `utf8`, as their
// raw byte otherwise; control characters show as blanks. Leaves `drawn`
// holding `text`.
std::string textScreenUpdate(DrawnText& drawn, const TextScreen& text, bool utf8, int firstRow = 1,
                             int rows = screenRows);

// The whole terminal blanked and a message that this one, columns x rows,
// is smaller than minimumTextColumns x minimumTextRows; broken into lines
// that fit its width.
std::string smallTerminalNotice(int columns, int rows);

// The rows of the text screen as plain text, one per line: trailing blanks
// trimmed, trailing empty rows dropped.
std::string plainTextRows(const TextScreen& text);

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else
// LANG: the first one set and not empty) uses UTF-8. Null means unset.
bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// The screen's own black as the background, in direct colour, whatever the
// palette's black is (a dark grey in some themes): around an image, so that
// the image shows on its black.
inline constexpr std::string_view screenBlackBackground = "\x1b[48;2;0;0;0m";

// Moves the terminal's cursor to a row and column, both from 1.
std::string cursorTo(int row, int column);

}  // namespace bodeplot
