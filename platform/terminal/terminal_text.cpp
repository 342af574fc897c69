/*
 * Turns the console's cell screen into strings for a terminal and writes nothing itself. On each
 * update the row window is fixed, the new cells are compared with the DrawnText the caller keeps
 * between calls, and the differences go out as cursor moves plus characters. That record is then
 * overwritten, so each returned string has to reach the terminal or the next comparison starts
 * from a wrong picture.
 */
#include "platform/terminal/terminal_text.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "core/utf8.h"

namespace bodeplot {

namespace {

// Adds one character position per cell, so columns stay in step. Without the unsigned cast, codes
// from 128 up could be negative where char is signed, and would turn into blanks.
void appendCell(std::string& out, char cell, bool utf8) {
    const auto c = static_cast<unsigned char>(cell);
    if (c < 32 || c == 127) {
        out += ' ';
    } else if (c < 128 || !utf8) {
        out += static_cast<char>(c);
    } else {
        appendUtf8(out, c);
    }
}

bool containsUtf8(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

}  // namespace

std::string cursorTo(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

int textViewTop(int cursorRow, int terminalRows) {
    if (terminalRows >= screenRows) return 1;
    // With 12 rows and the cursor on row 20 the top is 20 - 12 + 1 = 9, below the limit of 14.
    // Zero rows count as one here, which keeps the limit on the screen.
    const int lastTop = screenRows - std::max(terminalRows, 1) + 1;
    return std::clamp(cursorRow - terminalRows + 1, 1, lastTop);
}

std::string textScreenUpdate(DrawnText& drawn, const TextScreen& text, bool utf8, int firstRow, int rows) {
    firstRow = std::clamp(firstRow, 1, screenRows);
    // Depends on the firstRow already clamped: from row 20, a request for 12 rows becomes 6.
    rows = std::clamp(rows, 1, screenRows - firstRow + 1);
    const bool same = drawn.valid && drawn.firstRow == firstRow && drawn.rows == rows;
    std::string cells;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        const auto& now = text.cells[static_cast<std::size_t>(row - 1)];
        const auto& before = drawn.shown.cells[static_cast<std::size_t>(row - 1)];
        int first = 0;
        int last = screenColumns - 1;
        if (same) {
            while (first < screenColumns &&
                   now[static_cast<std::size_t>(first)] == before[static_cast<std::size_t>(first)])
                ++first;
            if (first == screenColumns) continue;
            while (now[static_cast<std::size_t>(last)] == before[static_cast<std::size_t>(last)]) --last;
        }
        cells += cursorTo(row - firstRow + 1, first + 1);
        for (int column = first; column <= last; ++column)
            appendCell(cells, now[static_cast<std::size_t>(column)], utf8);
    }
    // Must be worked out before drawn is overwritten below.
    const bool cursorMoved =
        !same || drawn.shown.cursor.row != text.cursor.row || drawn.shown.cursor.column != text.cursor.column;
    drawn.shown = text;
    drawn.firstRow = firstRow;
    drawn.rows = rows;
    drawn.valid = true;
    if (cells.empty() && !cursorMoved) return {};
    std::string out;
    // The cursor is hidden while cells are written; a mere cursor move skips this.
    if (!cells.empty()) out = "\x1b[?25l" + cells;
    const int cursorRow = std::clamp(text.cursor.row - firstRow + 1, 1, rows);
    out += cursorTo(cursorRow, std::min(text.cursor.column, screenColumns));
    out += "\x1b[?25h";
    return out;
}

std::string smallTerminalNotice(int columns, int rows) {
    const std::string message = "bodeplot needs a terminal of at least " + std::to_string(minimumTextColumns) + " x " +
                                std::to_string(minimumTextRows) + " characters (this one is " +
                                std::to_string(columns) + " x " + std::to_string(rows) + ")";
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    // Words that fit go on a line together; a word wider than the terminal
    // is cut at its width.
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < message.size()) {
        std::size_t end = message.find(' ', at);
        if (end == std::string::npos) end = message.size();
        std::string_view word = std::string_view(message).substr(at, end - at);
        at = end + 1;
        while (!word.empty()) {
            std::string& line = lines.back();
            // An empty line takes even a word that is too long, so the loop always advances: at
            // width 5, "bodeplot" becomes "bodep" and "lot".
            if (line.empty() || line.size() + 1 + word.size() <= width) {
                if (!line.empty()) line += ' ';
                const std::size_t taken = std::min(word.size(), width - line.size());
                line += word.substr(0, taken);
                word.remove_prefix(taken);
            }
            if (!word.empty()) lines.emplace_back();
        }
    }
    // Leaves the cursor hidden and knows nothing of DrawnText, so the caller must clear its valid
    // flag for the next update to redraw everything.
    std::string out = "\x1b[?25l\x1b[0;37;40m\x1b[2J";
    const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(std::max(rows, 1)));
    for (std::size_t i = 0; i < shown; ++i) out += cursorTo(static_cast<int>(i) + 1, 1) + lines[i];
    return out;
}

std::string plainTextRows(const TextScreen& text) {
    std::string out;
    std::size_t keep = 0;  // length of out up to the last row with text
    for (const auto& cells : text.cells) {
        std::string row;
        for (char c : cells) appendCell(row, c, false);
        // For a blank row npos + 1 wraps to 0, erasing it all.
        row.erase(row.find_last_not_of(' ') + 1);
        out += row;
        out += '\n';
        if (!row.empty()) keep = out.size();
    }
    out.resize(keep);
    return out;
}

bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* name : {lcAll, lcCtype, lang}) {
        // The first name set decides alone: "C" in lcAll gives false whatever lang says.
        if (name != nullptr && *name != '\0') return containsUtf8(name);
    }
    return false;
}

}  // namespace bodeplot
