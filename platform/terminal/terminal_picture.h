#pragma once
// The 640 x 200 graphics screen drawn in a terminal: as an image where the
// terminal takes sixel, kitty or iTerm2 images (terminal_image.h),
// otherwise as character symbols chosen by libchafa.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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

// Where symbols go on the terminal and how the screen lies in them.
//
// From 80 x 22 cells up the screen is drawn at a whole number `scale` of
// cells for each of its 8 x 8 pixel character cells, each way, the largest
// that fits (80 scale x 25 scale cells), centred. So every text the screen
// prints can be printed as text. A terminal of 24 rows or fewer (where even
// scale 1 is short of rows) shows two of the screen's text rows in one of
// its own, once for each row it lacks: `mergedRows`, each with the row
// after it, the pairs that hold the least printed text, pairs with none
// where there are (rows 21 and 22 of the plot).
//
// Smaller terminals get the largest area in the screen's proportions
// (fitPicture) at their top left, `scale` 0.
//
// At every size each text of the screen (a number, a caption, the title)
// is either printed whole, as on the screen, or left out: never shortened,
// never run into another. Where two would meet, the later one moves by a
// cell, or where that does not help, the less important one is left out:
// the title first, then the captions; the numbers last.
inline constexpr int maximumMergedRows = 3;
struct SymbolLayout {
    int column = 0;  // the picture's top left cell, from 0
    int row = 0;
    PictureArea area;   // its size in cells
    int scale = 0;      // terminal cells per character cell of the screen, each way
    // The screen's text rows (from 1, ascending) that share a terminal row
    // with the next; 0 for none.
    std::array<int, maximumMergedRows> mergedRows{};
};

// The terminal row (from 0, in the picture) that shows the screen's text
// row `row` (from 0) at scale 1 with `mergedRows` merged.
int mergedTerminalRow(int row, const std::array<int, maximumMergedRows>& mergedRows);
// The other way: the first of the text rows (from 0) that terminal row
// `row` (from 0, in the picture) shows, and how many, 1 or 2.
std::pair<int, int> textRowsOfTerminalRow(int row, const std::array<int, maximumMergedRows>& mergedRows);

// The layout for a terminal of `columns` x `rows` cells of cellWidth x
// cellHeight pixels (the proportions matter only below 80 x 22), for the
// screen whose printed characters are `characters` (80 x 25, row by row,
// 0 for none; null for none at all) over its raster `bits`.
SymbolLayout layoutSymbols(int columns, int rows, int cellWidth, int cellHeight, const std::uint8_t* bits,
                           const char* characters);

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
    std::string image(const OneBitImage& image, std::uint32_t foreground = 0xFFFFFF) const;

private:
    ChafaTermInfo* termInfo_;
    PictureMode mode_;
    bool utf8_;
};

}  // namespace bodeplot
