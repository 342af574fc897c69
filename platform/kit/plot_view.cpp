/*
 * Turns drags, wheel steps, pans and scripted gestures into the band to show next, returning a
 * choice and never applying it. The PlotView passed in holds the state they share: the band is set
 * first, then its table, and until both are there the gestures give nothing. Wheel and pan compute
 * on the plot's axis and end in bandOnAxis, which holds the result within the file; a drag takes
 * its band from the frequencies of the points drawn in its columns.
 */
#include "platform/kit/plot_view.h"

#include <algorithm>
#include <cmath>

#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

// A frequency on the plot's own axis, and back.
double onAxis(float frequency, bool log) {
    // A frequency of 0 on a log axis gives minus infinity; bandOnAxis refuses a low edge or width
    // that is not finite.
    return log ? std::log10(static_cast<double>(frequency)) : static_cast<double>(frequency);
}
float offAxis(double position, bool log) { return static_cast<float>(log ? std::pow(10.0, position) : position); }

int heldColumn(const ReadoutTable& table, int column) { return std::clamp(column, table.left, table.right); }

// The band from `low` to `low + width` on the axis, held within the whole
// file's span; the whole file where it is as wide or wider.
std::optional<BandChoice> bandOnAxis(const ShownBand& shown, double low, double width) {
    const bool log = shown.logFrequency;
    const double fileLow = onAxis(shown.fileLow, log), fileHigh = onAxis(shown.fileHigh, log);
    if (!std::isfinite(low) || !std::isfinite(width) || width <= 0) return std::nullopt;
    if (width >= fileHigh - fileLow) {
        if (shown.whole) return std::nullopt;
        return BandChoice{};
    }
    // The width is less than the file's span here, so the clamp's limits are in order. The band
    // slides back with its width kept: on a file spanning 1 to 5 on the axis, a band of width 2
    // asked for at 4 starts at 3.
    low = std::clamp(low, fileLow, fileHigh - width);
    const double high = low + width;
    // An edge held at the file's end is that end exactly: its point stays in.
    BandChoice choice{
        false,
        {low <= fileLow ? shown.fileLow : offAxis(low, log), high >= fileHigh ? shown.fileHigh : offAxis(high, log)}};
    // Written as a negation so that a NaN edge is refused too.
    if (!(choice.band.low <= choice.band.high)) return std::nullopt;
    return choice;
}

}  // namespace

void viewBandShown(PlotView& view, const ShownBand& band) {
    view.band = band;
    // The old table's columns belong to the old band, so gestures stay without effect until
    // viewTableShown brings the new one.
    view.table.reset();
    view.dragFrom.reset();
}

void viewTableShown(PlotView& view, const ReadoutTable& table) { view.table = table; }

void viewGone(PlotView& view) { view = PlotView{}; }

// Left below right also keeps zoomBand's division by the plot's width from dividing by zero.
bool viewShowsPlot(const PlotView& view) {
    return view.band && view.table && view.table->left < view.table->right && view.band->fileLow < view.band->fileHigh;
}

bool onPlot(const PlotView& view, int x, int y) {
    return viewShowsPlot(view) && x >= view.table->left && x <= view.table->right && y >= view.table->top &&
           y <= view.table->bottom;
}

std::optional<BandChoice> dragBand(const PlotView& view, int fromColumn, int toColumn) {
    if (!viewShowsPlot(view)) return std::nullopt;
    const ReadoutTable& table = *view.table;
    // Ordering the columns makes a drag to the left choose the same band as one to the right, and
    // a column beyond the plot counts as its edge.
    const int first = heldColumn(table, std::min(fromColumn, toColumn));
    const int last = heldColumn(table, std::max(fromColumn, toColumn));
    int points = 0;
    float low = 0, high = 0;
    for (std::size_t i = 0; i < table.markCount; ++i) {
        const ReadoutMark& mark = table.amplitudeMarks[i];
        // Point numbers start at 1 and index the value arrays directly, so a number out of range
        // must be skipped before the lookup.
        if (mark.x < first || mark.x > last || mark.point < 1 || mark.point > table.valuePoints) continue;
        const float f = table.frequency[mark.point];
        if (points == 0 || f < low) low = f;
        if (points == 0 || f > high) high = f;
        ++points;
    }
    // A single point would give a band of no width.
    if (points < 2) return std::nullopt;
    return BandChoice{false, {low, high}};
}

std::optional<BandChoice> zoomBand(const PlotView& view, int column, int steps) {
    if (!viewShowsPlot(view) || steps == 0) return std::nullopt;
    const ShownBand& shown = *view.band;
    const ReadoutTable& table = *view.table;
    const bool log = shown.logFrequency;
    const double low = onAxis(shown.low, log), width = onAxis(shown.high, log) - low;
    // Where the pointer is, as a part of the width: the frequency there
    // stays under the pointer.
    const double at = static_cast<double>(heldColumn(table, column) - table.left) / (table.right - table.left);
    const double pointed = low + at * width;
    // Each step in halves the width and each step out doubles it. The limit of 64 also makes the
    // negation safe for the smallest int.
    const double newWidth = std::ldexp(width, -std::clamp(steps, -64, 64));
    // With 1 to 5 shown on the axis and the pointer a quarter across, the pointed place is 2; one
    // step in gives width 2 from 1.5 to 3.5, where 2 is again a quarter across.
    return bandOnAxis(shown, pointed - at * newWidth, newWidth);
}

std::optional<BandChoice> panBand(const PlotView& view, int quarters) {
    if (!viewShowsPlot(view) || quarters == 0 || view.band->whole) return std::nullopt;
    const ShownBand& shown = *view.band;
    const bool log = shown.logFrequency;
    const double low = onAxis(shown.low, log), width = onAxis(shown.high, log) - low;
    // A band from 2 to 4 on the axis moved by one quarter becomes 2.5 to 4.5, or stops at the
    // file's end with its width unchanged.
    std::optional<BandChoice> choice = bandOnAxis(shown, low + quarters * width / 4, width);
    // Held at the file's end already: nothing moves.
    if (choice && !choice->whole && choice->band.low == shown.low && choice->band.high == shown.high)
        return std::nullopt;
    return choice;
}

std::optional<BandChoice> wholeBand(const PlotView& view) {
    // A band that is already whole is still offered again when tooFew is set.
    if (!viewShowsPlot(view) || (view.band->whole && !view.band->tooFew)) return std::nullopt;
    return BandChoice{};
}

std::optional<BandChoice> backToWhole(PlotView& view, bool& dragGone) {
    // Set on each call, whatever is returned: a drag can be given up while the band stays as it
    // is, so the caller has to look at both results.
    dragGone = view.dragFrom.has_value();
    view.dragFrom.reset();
    return wholeBand(view);
}

bool beginDrag(PlotView& view, int x, int y) {
    // Even a press off the plot drops a drag under way.
    view.dragFrom.reset();
    if (!onPlot(view, x, y)) return false;
    view.dragFrom = x;
    view.dragTo = x;
    return true;
}

bool moveDrag(PlotView& view, int x) {
    if (!view.dragFrom || !view.table) return false;
    // Movement beyond the plot's edge stays on the edge column and so reports no change.
    const int to = heldColumn(*view.table, x);
    if (to == view.dragTo) return false;
    view.dragTo = to;
    return true;
}

std::optional<BandChoice> endDrag(PlotView& view, int x) {
    if (!view.dragFrom) return std::nullopt;
    const int from = *view.dragFrom;
    // Cleared before the checks below, so the drag is over whether or not it chose a band.
    view.dragFrom.reset();
    if (!view.table || heldColumn(*view.table, x) == from) return std::nullopt;
    return dragBand(view, from, x);
}

std::optional<BandChoice> scriptedBand(const PlotView& view, const ScriptGesture& gesture) {
    switch (gesture.kind) {
        case ScriptGesture::Kind::drag:
            // The same rule as endDrag: a drag that stays in one column, after holding both ends
            // to the plot, chooses nothing.
            if (!viewShowsPlot(view) || heldColumn(*view.table, gesture.from) == heldColumn(*view.table, gesture.to)) {
                return std::nullopt;
            }
            return dragBand(view, gesture.from, gesture.to);
        case ScriptGesture::Kind::wheel: return zoomBand(view, gesture.from, gesture.to);
        // A pan carries its quarters in `from`; a wheel gesture has its column there and its steps
        // in `to`.
        case ScriptGesture::Kind::pan: return panBand(view, gesture.from);
        case ScriptGesture::Kind::whole: return wholeBand(view);
    }
    return std::nullopt;
}

bool draggedColumns(const PlotView& view, int& first, int& last) {
    if (!view.dragFrom || !view.table) return false;
    first = std::min(*view.dragFrom, view.dragTo);
    last = std::max(*view.dragFrom, view.dragTo);
    return true;
}

// Flips bits, so a second call with the same columns restores the raster.
void invertDragged(const PlotView& view, std::uint8_t* bits) {
    int first = 0, last = 0;
    if (!draggedColumns(view, first, last)) return;
    // Rows and columns are cut to the raster so that no write falls outside `bits`.
    const int top = std::max(view.table->top, 0), bottom = std::min(view.table->bottom, rasterHeight - 1);
    first = std::max(first, 0);
    last = std::min(last, rasterWidth - 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = first; x <= last; ++x) {
            const RasterBit bit = rasterBit(x, y);
            bits[bit.byte] = static_cast<std::uint8_t>(bits[bit.byte] ^ bit.mask);
        }
    }
}

}  // namespace bodeplot
