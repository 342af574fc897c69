#pragma once
// The 640 x 200 graphics screen drawn in a terminal: as an image where the
// terminal takes sixel, kitty or iTerm2 images (terminal_image.h),
// otherwise as character symbols chosen by libchafa (laid out by
// terminal_symbol_layout.h); the way is found by terminal_picture_mode.h.
#include <cstdint>
#include <string>

#include "platform/kit/screen_colours.h"
#include "platform/terminal/terminal_picture_mode.h"
#include "platform/terminal/terminal_symbol_layout.h"

struct ChafaTermInfo;

namespace bodeplot {

struct OneBitImage;

// The characters beyond ASCII that the symbols take on the Linux console:
// those of Debian's default console font (Lat15-Fixed16) that draw lines
// and blocks, from `first` to `last` each.
struct SymbolRange {
    char32_t first, last;
};
inline constexpr SymbolRange linuxConsoleSymbols[] = {
    {0x2500, 0x257F},  // box drawing
    {0x2588, 0x2588},  // full block
    {0x2591, 0x2592},  // light and medium shade
    {0x25A0, 0x25A0},  // black square
};

// chafa's description of the terminal, found once, and the conversion of a
// raster for it.
class TerminalPicture {
public:
    // `utf8`: symbols may come from Unicode's block and line drawing
    // characters (on the Linux console only from those its font holds,
    // linuxConsoleSymbols); otherwise from ASCII only.
    TerminalPicture(char** environment, bool utf8);
    ~TerminalPicture();
    TerminalPicture(const TerminalPicture&) = delete;
    TerminalPicture& operator=(const TerminalPicture&) = delete;

    PictureMode mode() const { return mode_; }
    // Draws from now on in `mode` (found by asking the terminal, or forced).
    void setMode(PictureMode mode) { mode_ = mode; }

    // Symbols: the raster (640 x 200, 80 bytes a row, bit 7 leftmost, 1
    // white, 0 black) made to fill `area`, one line of text per cell row,
    // lines separated by '\n', no escape sequences.
    //
    // `characters` (80 x 25, row by row, 0 for none), when given, are the
    // characters printed on the screen: a cell that still holds exactly a
    // printed character's glyph shows as that character, in the symbol cell
    // over the cell's centre.
    std::string convert(const std::uint8_t* bits, PictureArea area, const char* characters = nullptr) const;

    // The screen as `layout` lays it out. Every printed character that the
    // screen still shows (its glyph's pixels all lit: a curve drawn over a
    // letter leaves the letter) is printed as text, a text whole or not at
    // all (see SymbolLayout): the characters printed side by side in a row
    // stay side by side, centred on the cells the screen's row of them
    // covers, and single characters above one another in a column (the
    // axis captions) stay one above the other, centred the same way. The
    // cells the texts leave show the pixels around them, glyphs taken out.
    std::string convertLaidOut(const std::uint8_t* bits, const SymbolLayout& layout, const char* characters) const;

    // Images: the escape sequence that draws `image` at the cursor in the
    // terminal's protocol, its lit pixels `foreground` (0xRRGGBB) on black;
    // empty in symbols.
    std::string image(const OneBitImage& image, std::uint32_t foreground = screenWhite) const;

private:
    ChafaTermInfo* termInfo_;
    PictureMode mode_;
    bool utf8_;
    bool linuxConsole_;
};

}  // namespace bodeplot
