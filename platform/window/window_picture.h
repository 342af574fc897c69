#pragma once
// The emulated screen as the window shows it: 640 x 200 ARGB pixels, light
// grey on black in text mode, white on black in graphics mode, and where the
// text cursor's bar lies.
#include <cstdint>
#include <vector>

#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

inline constexpr std::uint32_t pictureBlack = 0xFF000000u;
inline constexpr std::uint32_t pictureGrey = 0xFFAAAAAAu;   // the text screen's light grey
inline constexpr std::uint32_t pictureWhite = 0xFFFFFFFFu;  // the graphics screen's foreground

// The screen that is showing, drawn into rasterWidth * rasterHeight pixels,
// row by row: the graphics screen when one is given, otherwise the text screen.
std::vector<std::uint32_t> paintPicture(const TextScreen& text, const GraphicsScreen* graphics);

// A rectangle in the picture's pixels (not yet doubled in height).
struct PixelRect {
    int x, y, width, height;
};

// The text cursor: the two bottom pixel rows of its cell. A cursor past the
// last column (a filled row) shows on column 80.
PixelRect cursorBar(const TextCursor& cursor);

}  // namespace bodeplot
