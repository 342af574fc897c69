#pragma once
// The text screen as terminal output: escape sequences that bring a terminal
// from what it shows to the current screen, the notice for a terminal too
// small to hold the screen, and the screen as plain text.
#include <string>

#include "screen/text_screen.h"

namespace bodeplot {

// What the terminal shows of the text screen, drawn at its top left.
// `valid` is false when the terminal holds something else (nothing yet, the
// picture, the notice, or a screen lost to a resize).
struct DrawnText {
    TextScreen shown;
    bool valid = false;
};

// Output that draws `text`: only the changed cells when the terminal holds
// `drawn`, every cell otherwise; then the cursor goes to the console's cursor
// (column 81 shows on column 80) and is made visible. Empty when nothing
// changed. Cells outside printable ASCII show as themselves in UTF-8 (codes
// 128 to 255 as Latin-1) when `utf8`, as their raw byte otherwise; control
// characters show as blanks. Leaves `drawn` holding `text`.
std::string textScreenUpdate(DrawnText& drawn, const TextScreen& text, bool utf8);

// The whole terminal blanked and a message that this one, columns x rows,
// is too small; broken into lines that fit its width.
std::string smallTerminalNotice(int columns, int rows);

// The rows of the text screen as plain text, one per line: trailing blanks
// trimmed, trailing empty rows dropped.
std::string plainTextRows(const TextScreen& text);

// Whether the locale the environment names (LC_ALL, else LC_CTYPE, else
// LANG: the first one set and not empty) uses UTF-8. Null means unset.
bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// Moves the terminal's cursor to a row and column, both from 1.
std::string cursorTo(int row, int column);

}  // namespace bodeplot
