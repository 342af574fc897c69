/*
 * Maps a pixel position to the nearest plotted point and builds the texts that describe it.
 * readoutAt picks a column from the amplitude marks by binary search, compares the nearest
 * amplitude and phase marks in that column, and slices the winner's text out of the table. Both
 * mark lists must be sorted by x, then row, then point. A Readout's values are a view into the
 * table's texts, so the table must outlive it unchanged.
 */
#include "screen/readout_table.h"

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
std::pair<long long, int> nearestInColumn(const std::vector<ReadoutMark>& marks, int column, int y) {
    const auto rowBefore = [](const ReadoutMark& mark, std::pair<int, int> at) {
        return mark.x < at.first || (mark.x == at.first && mark.y < at.second);
    };
    const auto below = std::lower_bound(marks.begin(), marks.end(), std::pair{column, y}, rowBefore);
    std::pair<long long, int> best{-1, 0};
    if (below != marks.end() && below->x == column) best = {static_cast<long long>(below->y) - y, below->point};
    if (below != marks.begin() && std::prev(below)->x == column) {
        // The mark just before `below` is the last on its row, so a second search goes back to the
        // first: with points 3 and 7 both on row 10 and y = 12, it yields 3.
        const auto above = std::lower_bound(marks.begin(), below, std::pair{column, std::prev(below)->y}, rowBefore);
        const std::pair<long long, int> candidate{static_cast<long long>(y) - above->y, above->point};
        // Pairs compare by distance, then point number; a negative distance means no mark yet.
        if (best.first < 0 || candidate < best) best = candidate;
    }
    return best;
}

// The result views the argument, so a temporary string must be used up within the same full
// expression. A minus sign stays.
std::string_view withoutSignPlace(const std::string& number) {
    std::string_view text(number);
    if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<Readout> readoutAt(const ReadoutTable& table, int x, int y) {
    const std::vector<ReadoutMark>& marks = table.amplitude;
    // With at least one mark, std::prev(next) is valid below.
    if (marks.empty() || table.phase.size() != marks.size()) return std::nullopt;
    if (x < table.left || x > table.right || y < table.top || y > table.bottom) return std::nullopt;
    const auto next = std::lower_bound(marks.begin(), marks.end(), x, columnBefore);
    int column = 0;
    if (next == marks.end()) {
        column = std::prev(next)->x;
    } else if (next == marks.begin() || next->x == x) {
        column = next->x;
    } else {
        const int leftColumn = std::prev(next)->x;
        // A tie goes left: x = 12 between columns 10 and 14 gives 10.
        column = x - leftColumn <= next->x - x ? leftColumn : next->x;
    }
    const std::pair<long long, int> onAmplitude = nearestInColumn(marks, column, y);
    const std::pair<long long, int> onPhase = nearestInColumn(table.phase, column, y);
    // Without the sign check, the -1 of a column lacking phase marks would beat every real
    // distance.
    const int point = onPhase.first >= 0 && onPhase < onAmplitude ? onPhase.second : onAmplitude.second;
    const auto index = static_cast<std::size_t>(point);
    // Points count from 1, and point p's text ends where textStart[p] begins the next, so
    // textStart needs one entry beyond the last point.
    if (point < 1 || index >= table.textStart.size()) return std::nullopt;
    const std::uint32_t start = table.textStart[index - 1];
    const std::uint32_t end = table.textStart[index];
    if (start > end || end > table.texts.size()) return std::nullopt;
    return Readout{point, table.pointCount, std::string_view(table.texts).substr(start, end - start)};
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

std::string readoutTitle(const std::optional<Readout>& readout) {
    if (!readout) return "bodeplot";
    return "bodeplot - " + readoutLine(*readout);
}

std::string valuesText(float frequency, float amplitude, float phase) {
    std::string text = "f ";
    text += withoutSignPlace(formatNumber(frequency));
    text += "  A ";
    text += withoutSignPlace(formatNumber(amplitude));
    text += " dB  P ";
    text += withoutSignPlace(formatNumber(phase));
    text += " deg";
    return text;
}

}  // namespace bodeplot
