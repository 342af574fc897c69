#pragma once
// The 640 x 200 graphics screen drawn in a terminal: as an image where the
// terminal takes sixel, kitty or iTerm2 images (terminal_image.h),
// otherwise as character symbols chosen by libchafa.
#include <cstdint>
#include <optional>
#include <string>

struct ChafaTermInfo;

namespace bodeplot {

struct TerminalAnswers;
struct OneBitImage;

enum class PictureMode { symbols, sixels, kitty, iterm2 };

// BODEPLOT_TERMINAL_PICTURE in the environment: sixel, kitty, iterm or
// symbols forces that way of drawing; unset or any other value, nothing.
std::optional<PictureMode> forcedPictureMode(char** environment);

// Inside tmux or screen (TMUX set, or TERM tmux... or screen...).
bool insideMultiplexer(char** environment);

// Whether the terminal may be asked what pictures it takes: not inside tmux
// or screen (which draw symbols), nor on the Linux console, which takes
// no pictures and would print kitty's query as text.
bool mayAskTerminal(char** environment);

// The way to draw from what the terminal answered: kitty images where it
// took kitty's graphics query, sixels where its attributes have 4. A
// terminal that answered with neither gets iTerm2 images where the
// environment says iTerm2, symbols otherwise. `fromEnvironment` is what
// pictureModeFor said.
PictureMode pictureModeFromAnswers(const TerminalAnswers& answers, PictureMode fromEnvironment);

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

    // Images: the escape sequence that draws `image` at the cursor in the
    // terminal's protocol; empty in symbols.
    std::string image(const OneBitImage& image) const;

private:
    ChafaTermInfo* termInfo_;
    PictureMode mode_;
    bool utf8_;
};

}  // namespace bodeplot
