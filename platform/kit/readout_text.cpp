/*
 * Finds the data point nearest a pixel and writes its texts. readoutAt chooses a column from the
 * amplitude marks, asks nearestInColumn for the closest amplitude and phase mark there, and
 * formats the winner's values. The searches are binary, so both mark arrays must be sorted by
 * column, then row, then point.
 */
#include "platform/kit/readout_text.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "screen/number_form.h"

namespace bodeplot {

namespace {

bool columnBefore(const ReadoutMark& mark, int x) { return mark.x < x; }

// The mark of `column` whose row is nearest y, the first in the file of
// those as near: its distance and point number. The marks of a column are
// ordered by row and then by point, so the candidates are the first mark at
// or below y and the first of the marks on the row just above it.
std::pair<long long, int> nearestInColumn(const ReadoutMark* begin, const ReadoutMark* end, int column, int y) {
    const auto rowBefore = [](const ReadoutMark& mark, std::pair<int, int> at) {
        return mark.x < at.first || (mark.x == at.first && mark.y < at.second);
    };
    const ReadoutMark* below = std::lower_bound(begin, end, std::pair{column, y}, rowBefore);
    // A distance of -1 stands for no mark in this column.
    std::pair<long long, int> best{-1, 0};
    if (below != end && below->x == column) best = {static_cast<long long>(below->y) - y, below->point};
    if (below != begin && std::prev(below)->x == column) {
        // Searches again for the start of that row, since the mark just before `below` is the
        // row's last and has its highest point number.
        const ReadoutMark* above = std::lower_bound(begin, below, std::pair{column, std::prev(below)->y}, rowBefore);
        const std::pair<long long, int> candidate{static_cast<long long>(y) - above->y, above->point};
        // Pairs compare by distance, then point number: with y at 50, point 5 on row 48 and point
        // 3 on row 52 are both 2 away, and point 3 stays.
        if (best.first < 0 || candidate < best) best = candidate;
    }
    return best;
}

}  // namespace

std::optional<Readout> readoutAt(const ReadoutTable& table, int x, int y) {
    if (table.markCount == 0 || table.amplitudeMarks == nullptr || table.phaseMarks == nullptr) return std::nullopt;
    if (x < table.left || x > table.right || y < table.top || y > table.bottom) return std::nullopt;
    const ReadoutMark* begin = table.amplitudeMarks;
    const ReadoutMark* end = begin + table.markCount;
    const ReadoutMark* next = std::lower_bound(begin, end, x, columnBefore);
    int column = 0;
    if (next == end) {
        // All marks lie left of x; the check for an empty table above guarantees there is a last
        // one.
        column = std::prev(next)->x;
    } else if (next == begin || next->x == x) {
        column = next->x;
    } else {
        const int leftColumn = std::prev(next)->x;
        // With marks in columns 10 and 14, x = 12 takes 10 and x = 13 takes 14.
        column = x - leftColumn <= next->x - x ? leftColumn : next->x;
    }
    const std::pair<long long, int> onAmplitude = nearestInColumn(begin, end, column, y);
    const std::pair<long long, int> onPhase =
        nearestInColumn(table.phaseMarks, table.phaseMarks + table.markCount, column, y);
    // The column came from the amplitude marks, so they always have a candidate; the phase marks
    // may have none there, and their -1 must not win as the smaller distance.
    const int point = onPhase.first >= 0 && onPhase < onAmplitude ? onPhase.second : onAmplitude.second;
    // The point number indexes the value arrays directly, so it is checked before any lookup.
    if (point < 1 || point > table.valuePoints || table.frequency == nullptr || table.amplitude == nullptr ||
        table.phase == nullptr) {
        return std::nullopt;
    }
    const auto i = static_cast<std::size_t>(point);
    return Readout{point, table.pointCount, valuesText(table.frequency[i], table.amplitude[i], table.phase[i])};
}

std::string pointText(const Readout& readout) {
    return "point " + std::to_string(readout.point) + " of " + std::to_string(readout.pointCount);
}

std::string readoutLine(const Readout& readout) {
    std::string line = pointText(readout);
    line += ": ";
    line += readout.values;
    return line;
}

// readoutAt calls this at once, so a Readout holds finished text and no pointer into the table.
std::string valuesText(float frequency, float amplitude, float phase) {
    std::string text = "f ";
    text += numberWithoutSignPlace(frequency);
    text += "  A ";
    text += numberWithoutSignPlace(amplitude);
    text += " dB  P ";
    text += numberWithoutSignPlace(phase);
    text += " deg";
    return text;
}

}  // namespace bodeplot
