#pragma once
// The 640 x 200 graphics screen drawn in a terminal with libchafa: as an
// image where the terminal takes sixel, kitty or iTerm2 images, otherwise as
// character symbols.
#include <cstdint>
#include <string>

struct ChafaTermInfo;

namespace bodeplot {

enum class PictureMode { symbols, sixels, kitty, iterm2 };

// The best way to draw a picture in the terminal the environment (a list of
// "NAME=value" strings ending in a null pointer) describes, found with
// chafa's terminal database. Inside tmux, always symbols: images do not
// pass through it reliably.
PictureMode pictureModeFor(char** environment);

// A picture's size in character cells.
struct PictureArea {
    int columns = 0;
    int rows = 0;
};

// The largest area of at most `columns` x `rows` cells of cellWidth x
// cellHeight pixels that shows the screen in its proportions: every pixel
// row twice as tall as a pixel column is wide, so 16 wide to 10 high.
PictureArea fitPicture(int columns, int rows, int cellWidth, int cellHeight);

// chafa's description of the terminal, found once, and the conversion of a
// raster for it.
class TerminalPicture {
public:
    // `utf8`: symbols may come from Unicode's block and line drawing
    // characters; otherwise from ASCII only.
    TerminalPicture(char** environment, bool utf8);
    ~TerminalPicture();
    TerminalPicture(const TerminalPicture&) = delete;
    TerminalPicture& operator=(const TerminalPicture&) = delete;

    PictureMode mode() const { return mode_; }

    // The raster (640 x 200, 80 bytes a row, bit 7 leftmost, 1 white, 0
    // black) made to fill `area`. Symbols: one line of text per cell row,
    // lines separated by '\n', no escape sequences. Images: the escape
    // sequence that draws the image at the cursor.
    std::string convert(const std::uint8_t* bits, PictureArea area, int cellWidth, int cellHeight) const;

private:
    ChafaTermInfo* termInfo_;
    PictureMode mode_;
    bool utf8_;
};

}  // namespace bodeplot
