#pragma once
// The character font of both screens: an 8 x 8 glyph for every character
// code, which fills one character cell.
#include <array>
#include <cstdint>

namespace bodeplot {

// One glyph: 8 rows, top row first; in each row bit 7 (0x80) is the leftmost pixel.
using Glyph = std::array<std::uint8_t, 8>;

// The glyph of character code c. Printable ASCII (32..126) have drawn glyphs;
// every other code gives the blank glyph.
//
// Glyphs keep to the left 7 columns and the top 7 rows, so neighbouring cells
// never touch: capitals and digits stand on row 6, and only the descenders of
// , ; g j p q y, the vertical bar and the underscore reach row 7. No glyph
// lights the right column except the underscore, which fills its row so that
// runs of it join.
const Glyph& glyphFor(unsigned char c);

}  // namespace bodeplot
