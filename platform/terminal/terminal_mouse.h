#pragma once
// The readout in the terminal: while the plot shows, the terminal reports
// every pointer motion (any-event tracking, SGR coordinates), and the point
// under the pointer goes in the terminal's title and, where the terminal
// has a row below the picture, on that row. The picture is never redrawn
// for it. Terminals that report no motion change nothing.
#include <termkey.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/readout_table.h"
#include "platform/kit/title_readout.h"
#include "platform/terminal/terminal_image.h"
#include "platform/terminal/terminal_picture.h"

namespace bodeplot {

inline constexpr std::string_view mouseReportingOn = "\x1b[?1003h\x1b[?1006h";
inline constexpr std::string_view mouseReportingOff = "\x1b[?1006l\x1b[?1003l";
// The title as found is kept on the terminal's title stack while the
// program runs, and put back at the end.
inline constexpr std::string_view keepTitle = "\x1b[22;0t";
inline constexpr std::string_view giveBackTitle = "\x1b[23;0t";

// Where the screen lies on the terminal, in the terminal's pixels from 0 at
// its top left (for symbols, one "pixel" a cell), and the row for the
// readout: the first wholly below the picture, 0 when there is none.
struct PicturePlace {
    int cellWidth = 1, cellHeight = 1;
    int screenLeft = 0, screenTop = 0, screenWidth = 0, screenHeight = 0;
    int readoutRow = 0;
    int terminalColumns = 0;
    // An image, on the screen's own black: the readout row is painted so too.
    bool screenBlack = false;
    // Symbols on 22 to 24 rows: the screen's text rows (from 1) that share
    // a terminal row with the next (SymbolLayout); 0 for none.
    std::array<int, maximumMergedRows> mergedRows{};
};

// Symbols filling `area` from the terminal's top left cell.
PicturePlace symbolsPlace(PictureArea area, int terminalColumns, int terminalRows);
// Symbols laid out as `layout` says.
PicturePlace symbolsPlace(const SymbolLayout& layout, int terminalColumns, int terminalRows);
// An image laid out as `layout` says, in cells of cellWidth x cellHeight.
PicturePlace imagePlace(const ImageLayout& layout, int cellWidth, int cellHeight, int terminalColumns,
                        int terminalRows);

// The screen pixels a cell (row and column from 1) shows, by the picture's
// scale, all four bounds included; nothing off the picture.
struct CellPixels {
    int left, top, right, bottom;
};
std::optional<CellPixels> pixelsOfCell(const PicturePlace& place, int row, int column);

// The pixel a cell points at: its middle, or where the cell only partly
// covers the plot rectangle, the pixel of the rectangle nearest its middle.
ScreenPixel pointedPixel(const CellPixels& cell, const ReadoutTable& table);

struct TerminalReadout {
    // The title, none written before the first, of printable text only.
    TitleReadout shown = [] {
        TitleReadout untitled;
        untitled.title.clear();
        untitled.printable = true;
        untitled.namedAlone = true;
        return untitled;
    }();
    std::optional<PicturePlace> picture;  // the plot as last drawn
    bool reporting = false;
    std::string rowText;  // on the readout row now
    // The cell of the last report while reporting: a pointer kept still
    // over the next file's plot reads out there at once.
    std::optional<std::pair<int, int>> pointer;
    bool newTable = false;  // a table came that has not been read out yet
};

// Each of these returns what to write to the terminal.
// The plot was drawn at `place` (the screen cleared first, and maybe the
// terminal taken again after a stop): the file's name in the title again,
// reporting on, where there is a table;
// for a new table (the next file's plot), with the readout of the cell the
// pointer was last reported at.
std::string plotDrawn(TerminalReadout& readout, const PicturePlace& place);
// The table came (reporting on, where the plot shows, with the readout of
// the pointer's last cell).
std::string tableCame(TerminalReadout& readout, const ReadoutTable& table);
// The plot no longer shows: reporting off. The title and row stay as they
// are; the end of the run puts the title back.
std::string plotGone(TerminalReadout& readout);
// Another file's run begins (Display::showFile): its name heads the title
// from now on ("bodeplot - NAME", with "(K of N)" for one of several), and
// shows there at once.
std::string fileNamed(TerminalReadout& readout, const ShownFile& file);
// A mouse report at a cell (row and column from 1): the title and row for
// the point there, or the name alone and an empty row off the plot.
std::string pointerAt(TerminalReadout& readout, int row, int column);
// The plot's band came (Display::showBand): the title with it, at once.
std::string bandCame(TerminalReadout& readout, const ShownBand& band);
// The screen pixel a cell points at, as its readout reads there; nothing
// off the picture or without a plot.
std::optional<ScreenPixel> cellPixel(const TerminalReadout& readout, int row, int column);

// Starts a libtermkey instance made with TERMKEY_FLAG_NOSTART; false when it
// cannot. Terminfo entries that name "\E[<" (the SGR report's start) as the
// mouse key make libtermkey's terminfo driver read SGR reports as the old
// three-byte ones; it is told the old report's start instead, so that its
// CSI driver reads SGR reports whole.
bool startTermKey(TermKey* termkey);

}  // namespace bodeplot
