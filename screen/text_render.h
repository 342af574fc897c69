#pragma once
// The text screen as the displays show it: drawn with the program's glyphs
// into a raster, or written out as text.
#include <cstdint>
#include <string>

#include "screen/text_screen.h"

namespace bodeplot {

// The text screen drawn with the program's glyphs into a 640 x 200 raster
// (80 bytes a row, bit 7 leftmost).
void renderTextScreen(const TextScreen& text, std::uint8_t* bits);

// The text screen as 25 lines of 80 characters and a line "cursor ROW COL".
std::string textDump(const TextScreen& text);

}  // namespace bodeplot
