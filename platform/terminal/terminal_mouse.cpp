/*
 * Turns mouse reports at terminal cells into a readout in the title and on a row below the
 * picture. A PicturePlace maps a cell to the screen pixels it shows, one of those is picked
 * against the plot's table, and the readout there becomes text. TerminalReadout holds the state
 * between calls: reporting begins once both a drawn picture and a table are there, in whichever
 * order they come, and stops when the plot goes. Nothing is written here; the caller must send the
 * returned sequences in order, as the state already counts them as shown.
 */
#include "platform/terminal/terminal_mouse.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/kit/readout_text.h"
#include "platform/terminal/terminal_text.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

constexpr std::string_view readoutColours = "\x1b[0;37;40m";
constexpr std::string_view eraseToEnd = "\x1b[K";

std::string titleSequence(const std::string& title) { return "\x1b]2;" + title + "\x1b\\"; }

// Values of other names pass through unchanged. Just the first three bytes are compared, so a
// longer value with the same start is replaced too.
const char* mouseKeyInTerminfo(const char* name, const char* value, void*) {
    if (name != nullptr && value != nullptr && std::strcmp(name, "key_mouse") == 0 &&
        std::strncmp(value, "\x1b[<", 3) == 0) {
        return "\x1b[M";
    }
    return value;
}

// Reporting on where the plot shows with its table; the pointer, where it
// was reported before, reads out at once: the terminal tells only of
// motion, and a pointer kept still over the next file's plot would show
// nothing until it moved.
std::string startReporting(TerminalReadout& readout) {
    if (readout.reporting || !readout.shown.table || !readout.picture) return {};
    // Set before the call below, as pointerAt returns nothing while reporting is off.
    readout.reporting = true;
    std::string out(mouseReportingOn);
    if (readout.newTable && readout.pointer) out += pointerAt(readout, readout.pointer->first, readout.pointer->second);
    readout.newTable = false;
    return out;
}

}  // namespace

PicturePlace symbolsPlace(PictureArea area, int terminalColumns, int terminalRows) {
    PicturePlace place;
    place.screenWidth = area.columns;
    place.screenHeight = area.rows;
    // A picture of 24 rows on a terminal of 25 leaves row 25; one of 25 rows leaves none.
    place.readoutRow = area.rows > 0 && area.rows < terminalRows ? area.rows + 1 : 0;
    place.terminalColumns = terminalColumns;
    return place;
}

PicturePlace symbolsPlace(const SymbolLayout& layout, int terminalColumns, int terminalRows) {
    PicturePlace place = symbolsPlace(layout.area, terminalColumns, terminalRows);
    place.screenLeft = layout.column;
    place.screenTop = layout.row;
    place.mergedRows = layout.mergedRows;
    // layout.row counts from 0 and terminal rows from 1: 20 rows from layout.row 2 fill rows 3 to
    // 22, so the readout goes on 23. This replaces the row set by the call above, which knows
    // nothing of the offset.
    const int below = layout.row + layout.area.rows + 1;
    place.readoutRow = layout.area.rows > 0 && below <= terminalRows ? below : 0;
    return place;
}

PicturePlace imagePlace(const ImageLayout& layout, int cellWidth, int cellHeight, int terminalColumns,
                        int terminalRows) {
    PicturePlace place;
    // The place returned here has no size, so pixelsOfCell finds nothing on it; it also keeps the
    // division by cellHeight below from a zero.
    if (cellWidth < 1 || cellHeight < 1) return place;
    place.cellWidth = cellWidth;
    place.cellHeight = cellHeight;
    place.screenLeft = layout.column * cellWidth + layout.left;
    place.screenTop = layout.row * cellHeight + layout.top;
    place.screenWidth = layout.screenWidth;
    place.screenHeight = layout.screenHeight;
    // The image with its padding ends within the row it ends in.
    const int below = (layout.row * cellHeight + layout.height + cellHeight - 1) / cellHeight + 1;
    place.readoutRow = layout.height > 0 && below <= terminalRows ? below : 0;
    place.terminalColumns = terminalColumns;
    place.screenBlack = true;
    return place;
}

std::optional<CellPixels> pixelsOfCell(const PicturePlace& place, int row, int column) {
    if (place.screenWidth < 1 || place.screenHeight < 1 || row < 1 || column < 1) return std::nullopt;
    // The cell's span in the screen's own pixels: from the one its start
    // lies in to the one before where the next cell's start lies.
    const auto span = [](int cell, int cellSize, int screenStart, int screenSize, int pixels, int& first, int& last) {
        const long long from = static_cast<long long>(cell - 1) * cellSize - screenStart;
        const long long to = static_cast<long long>(cell) * cellSize - screenStart;
        // A cell that merely touches the screen's edge is off it; one partly over it goes on, cut
        // to the screen below.
        if (to <= 0 || from >= screenSize) return false;
        first = static_cast<int>(std::max(from, 0LL) * pixels / screenSize);
        // Where a cell is smaller than a screen pixel the end can round below the start: in 1000
        // columns for 640 pixels, the first cell gives 0 and -1, and the maximum makes it 0 and 0.
        last = std::max(first, static_cast<int>(std::min<long long>(to, screenSize) * pixels / screenSize) - 1);
        return true;
    };
    CellPixels cell{};
    if (!span(column, place.cellWidth, place.screenLeft, place.screenWidth, rasterWidth, cell.left, cell.right)) {
        return std::nullopt;
    }
    // Even scaling would miss here, since a shared terminal row stands for 16 pixel rows and the
    // others for 8. A shared row whose textRow is 3 gives pixels 24 to 39. Columns are scaled
    // evenly as before.
    if (place.mergedRows[0] > 0) {
        // One row a text row of 8 pixel rows, and each shared one two.
        const int inPicture = row - 1 - place.screenTop;
        if (inPicture < 0 || inPicture >= place.screenHeight) return std::nullopt;
        const auto [textRow, rows] = textRowsOfTerminalRow(inPicture, place.mergedRows);
        const int rowPixels = rasterHeight / screenRows;
        cell.top = textRow * rowPixels;
        cell.bottom = cell.top + rows * rowPixels - 1;
        return cell;
    }
    if (!span(row, place.cellHeight, place.screenTop, place.screenHeight, rasterHeight, cell.top, cell.bottom)) {
        return std::nullopt;
    }
    return cell;
}

ScreenPixel pointedPixel(const CellPixels& cell, const ReadoutTable& table) {
    const auto pick = [](int from, int to, int low, int high) {
        const int middle = from + (to - from + 1) / 2;
        // The part of the cell within the table's bounds, each axis by itself. For a cell of 40 to
        // 47 and a lower bound of 46, the middle 44 moves to 46; without any overlap the middle
        // stays, outside the bounds.
        const int lowest = std::max(from, low), highest = std::min(to, high);
        return lowest <= highest ? std::clamp(middle, lowest, highest) : middle;
    };
    return ScreenPixel{pick(cell.left, cell.right, table.left, table.right),
                       pick(cell.top, cell.bottom, table.top, table.bottom)};
}

std::string plotDrawn(TerminalReadout& readout, const PicturePlace& place) {
    readout.picture = place;
    // The screen was cleared for the picture, and after a stop the terminal
    // had been given back meanwhile, reporting and title with it: all is
    // set afresh.
    readout.rowText.clear();
    readout.shown.title.clear();
    readout.reporting = false;
    // The file's name heads the title again at once.
    std::string out;
    if (!readout.shown.fileName.empty()) {
        readout.shown.title = readout.shown.name;
        out = titleSequence(readout.shown.title);
    }
    // The name goes first, so that a readout title from startReporting, if there is one, is the
    // one that stays.
    return out + startReporting(readout);
}

std::string tableCame(TerminalReadout& readout, const ReadoutTable& table) {
    tableShown(readout.shown, table);
    // Must be set before the call, which uses it to decide on an immediate readout. If reporting
    // is already on, the call returns nothing and the flag waits for the next start.
    readout.newTable = true;
    return startReporting(readout);
}

std::string plotGone(TerminalReadout& readout) {
    // The pointer's cell is kept, for the next plot to read out.
    readout.picture.reset();
    if (!readout.reporting) return {};
    readout.reporting = false;
    return std::string(mouseReportingOff);
}

std::string fileNamed(TerminalReadout& readout, const ShownFile& file) {
    if (!fileShown(readout.shown, file)) return {};
    return titleSequence(readout.shown.title);
}

std::string pointerAt(TerminalReadout& readout, int row, int column) {
    // Drops reports that still arrive after reporting was turned off, without changing the
    // remembered cell.
    if (!readout.reporting || !readout.shown.table || !readout.picture) return {};
    readout.pointer = {row, column};
    std::optional<ScreenPixel> pixel;
    // Off the picture the pixel stays empty and the steps below still run, so that an old readout
    // is replaced.
    if (const std::optional<CellPixels> cell = pixelsOfCell(*readout.picture, row, column)) {
        pixel = pointedPixel(*cell, *readout.shown.table);
    }
    const std::optional<Readout> shown = pointedReadout(readout.shown, pixel);
    std::string out;
    if (showReadoutTitle(readout.shown, shown)) out += titleSequence(readout.shown.title);
    const int lineRow = readout.picture->readoutRow;
    std::string line = shown ? readoutLine(*shown) : std::string();
    // Cut to the terminal's width, since a longer line could wrap onto the next row or scroll the
    // picture.
    if (line.size() > static_cast<std::size_t>(readout.picture->terminalColumns)) {
        line.resize(static_cast<std::size_t>(readout.picture->terminalColumns));
    }
    // Compared after the cut, so motion that leaves the visible text the same writes nothing to
    // the row.
    if (lineRow > 0 && line != readout.rowText) {
        out += cursorTo(lineRow, 1);
        out += readoutColours;
        if (readout.picture->screenBlack) out += screenBlackBackground;
        out += line;
        // Clears what a longer earlier line left behind, and the whole row for an empty line. The
        // colours are set first because many terminals erase in the current background.
        out += eraseToEnd;
        readout.rowText = std::move(line);
    }
    return out;
}

std::string bandCame(TerminalReadout& readout, const ShownBand& band) {
    if (!bandShown(readout.shown, band)) return {};
    return titleSequence(readout.shown.title);
}

// Takes the same path from cell to pixel as pointerAt, but works with reporting off too and leaves
// the readout's state alone.
std::optional<ScreenPixel> cellPixel(const TerminalReadout& readout, int row, int column) {
    if (!readout.shown.table || !readout.picture) return std::nullopt;
    const std::optional<CellPixels> cell = pixelsOfCell(*readout.picture, row, column);
    if (!cell) return std::nullopt;
    return pointedPixel(*cell, *readout.shown.table);
}

bool startTermKey(TermKey* termkey) {
    // The hook has to be in place before the start, when libtermkey's terminfo driver loads its
    // key strings.
    termkey_hook_terminfo_getstr(termkey, mouseKeyInTerminfo, nullptr);
    return termkey_start(termkey) != 0;
}

}  // namespace bodeplot
