#pragma once
// Whether the screen's text stays legible in a picture smaller than the
// screen: shrunk by the screen's fit (platform/kit/screen_fit.h), a
// character cell's columns (or rows) merge, and two glyphs may come out the
// same, a slashed zero as an eight. A picture is legible where every glyph
// the screen uses stays distinct from every other glyph at its size.
#include <string>
#include <string_view>

namespace bodeplot {

// The glyphs `characters` (80 x 25, row by row, 0 or a control code for
// none) use, each once, in code order: those of printable ASCII but the
// blank.
std::string usedGlyphs(const char* characters);

// Whether each of `glyphs` stays distinct from every other glyph of the
// font (printable ASCII, the blank too: a reader does not know which
// characters the screen holds) in a picture of
// the screen `width` x `height` pixels (its place, as fitScreen gives it):
// at every cell width and height the picture gives a character cell. Not
// below 4 picture pixels a cell, where cells no longer keep their places.
bool glyphsStayApart(std::string_view glyphs, int width, int height);

}  // namespace bodeplot
