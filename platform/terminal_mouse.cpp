/*
 * Turns mouse positions over the plot into a readout in the terminal's title and, where there is
 * room, on the row below the picture. plotDrawn and tableCame may come in either order: whichever
 * brings the second of picture and table returns the sequence that starts mouse reporting.
 * pointerAt then goes from cell to pixel to readout, and plotGone stops the reports. These four
 * share TerminalReadout and return output for the caller to write.
 */
#include "platform/terminal_mouse.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal_text.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

constexpr std::string_view readoutColours = "\x1b[0;37;40m";
constexpr std::string_view eraseToEnd = "\x1b[K";

std::string titleSequence(const std::string& title) { return "\x1b]2;" + title + "\x1b\\"; }

// Swaps a key_mouse entry that begins with the SGR mouse prefix for the older ESC [ M form; other
// entries, null ones too, pass through unchanged.
const char* mouseKeyInTerminfo(const char* name, const char* value, void*) {
    if (name != nullptr && value != nullptr && std::strcmp(name, "key_mouse") == 0 &&
        std::strncmp(value, "\x1b[<", 3) == 0) {
        return "\x1b[M";
    }
    return value;
}

std::string startReporting(TerminalReadout& readout) {
    if (readout.reporting || !readout.table || !readout.picture) return {};
    readout.reporting = true;
    return std::string(mouseReportingOn);
}

}  // namespace

std::optional<CellPixels> pixelsOfCell(const PicturePlace& place, int row, int column) {
    const int across = column - place.column;
    const int down = row - place.row;
    if (place.columns < 1 || place.rows < 1 || across < 0 || down < 0 || across >= place.columns ||
        down >= place.rows) {
        return std::nullopt;
    }
    // Cell k of n shows pixels k * size / n up to the next cell's first.
    const auto first = [](int k, int n, int size) { return static_cast<int>(static_cast<long long>(k) * size / n); };
    // On a raster 640 wide, cell 3 of 80 covers pixels 24 to 31. With more cells than pixels the
    // next cell can start on the same pixel, and the max keeps the span from ending before it
    // begins.
    const int left = first(across, place.columns, rasterWidth);
    const int top = first(down, place.rows, rasterHeight);
    return CellPixels{left, top, std::max(left, first(across + 1, place.columns, rasterWidth) - 1),
                      std::max(top, first(down + 1, place.rows, rasterHeight) - 1)};
}

// Takes the pixel nearest the cell's middle that lies within the table's range, so a cell across
// the plot's edge still gives a reading. For 24 to 31 the middle is 28; a table starting at 30
// makes it 30.
ScreenPixel pointedPixel(const CellPixels& cell, const ReadoutTable& table) {
    const auto pick = [](int from, int to, int low, int high) {
        const int middle = from + (to - from + 1) / 2;
        const int lowest = std::max(from, low), highest = std::min(to, high);
        return lowest <= highest ? std::clamp(middle, lowest, highest) : middle;
    };
    return ScreenPixel{pick(cell.left, cell.right, table.left, table.right),
                       pick(cell.top, cell.bottom, table.top, table.bottom)};
}

// A picture on rows 1 to 22 gives row 23, or 0 for no row when the terminal has just 22.
int readoutRow(const PicturePlace& place) {
    const int below = place.row + place.rows;
    return place.rows > 0 && below <= place.terminalRows ? below : 0;
}

std::string plotDrawn(TerminalReadout& readout, const PicturePlace& place) {
    readout.picture = place;
    // The screen was cleared for the picture, and after a stop the terminal
    // had been given back meanwhile, reporting and title with it: all is
    // set afresh.
    readout.rowText.clear();
    readout.title.clear();
    readout.reporting = false;
    return startReporting(readout);
}

std::string tableCame(TerminalReadout& readout, const ReadoutTable& table) {
    readout.table = table;
    return startReporting(readout);
}

std::string plotGone(TerminalReadout& readout) {
    // The table stays, so the next plotDrawn can start reporting at once.
    readout.picture.reset();
    if (!readout.reporting) return {};
    readout.reporting = false;
    return std::string(mouseReportingOff);
}

std::string pointerAt(TerminalReadout& readout, int row, int column) {
    if (!readout.reporting || !readout.table || !readout.picture) return {};
    std::optional<Readout> shown;
    if (const std::optional<CellPixels> cell = pixelsOfCell(*readout.picture, row, column)) {
        const ScreenPixel pixel = pointedPixel(*cell, *readout.table);
        shown = readoutAt(*readout.table, pixel.x, pixel.y);
    }
    std::string out;
    std::string title = readoutTitle(shown);
    if (title != readout.title) {
        readout.title = std::move(title);
        out += titleSequence(readout.title);
    }
    const int lineRow = readoutRow(*readout.picture);
    std::string line = shown ? readoutLine(*shown) : std::string();
    // Cut before the comparison below, so rowText holds exactly what was written and a long line
    // does not wrap.
    if (line.size() > static_cast<std::size_t>(readout.picture->terminalColumns)) {
        line.resize(static_cast<std::size_t>(readout.picture->terminalColumns));
    }
    if (lineRow > 0 && line != readout.rowText) {
        out += cursorTo(lineRow, 1);
        out += readoutColours;
        out += line;
        // Clears what a longer line left behind; off the picture the line is empty and this blanks
        // the row.
        out += eraseToEnd;
        readout.rowText = std::move(line);
    }
    return out;
}

bool startTermKey(TermKey* termkey) {
    // The hook has to be in place before termkey_start, which loads the terminfo strings.
    termkey_hook_terminfo_getstr(termkey, mouseKeyInTerminfo, nullptr);
    return termkey_start(termkey) != 0;
}

}  // namespace bodeplot
