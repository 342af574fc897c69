#pragma once
// The view: which band of the file the plot shows, and the gestures that
// change it, the same on every front end. A front end hands over what the
// run tells it (the band, then the readout table), maps its pointer to a
// pixel of the 640 x 200 screen, and turns each gesture into one call here
// that names the band to show next; it then gives that choice to the run
// as KeyKind::bandChosen (Display::chosenBand). No key ever zooms.
//
// The gestures:
//   a drag over the plot      the points drawn in the columns from the press
//                             to the release (the columns show inverted
//                             while the drag is under way)
//   the wheel over the plot   half the width (in) or twice it (out) in the
//                             plot's own axis, log10 f or f, about the
//                             frequency under the pointer; never past the
//                             whole file
//   a pan                     a quarter of the width, towards higher or
//                             lower frequencies
//   back                      the whole file
#include <cstdint>
#include <optional>

#include "core/frequency_band.h"
#include "core/readout_table.h"
#include "platform/kit/key_script.h"

namespace bodeplot {

struct PlotView {
    std::optional<ShownBand> band;      // the plot's, while it shows
    std::optional<ReadoutTable> table;  // ... and its readout table
    std::optional<int> dragFrom;        // the column a drag began at
    int dragTo = 0;                     // ... and the one it is at now
};

// The run told the band of a new plot (Display::showBand); the table of
// the plot before is gone, and so is a drag under way.
void viewBandShown(PlotView& view, const ShownBand& band);
// ... and then its table (Display::showReadout).
void viewTableShown(PlotView& view, const ReadoutTable& table);
// The plot no longer shows (another file's run, the end).
void viewGone(PlotView& view);
// A plot shows, with its band and table: gestures count.
bool viewShowsPlot(const PlotView& view);
// The pixel lies on the plot rectangle.
bool onPlot(const PlotView& view, int x, int y);

// The gestures, each the band to show next or nothing where it changes
// nothing. Columns are pixel columns of the screen, held to the plot's.
std::optional<BandChoice> dragBand(const PlotView& view, int fromColumn, int toColumn);
// `steps` wheel steps at `column`: in for a positive number, out for a
// negative one.
std::optional<BandChoice> zoomBand(const PlotView& view, int column, int steps);
// `quarters` quarters of the width: towards higher frequencies for a
// positive number.
std::optional<BandChoice> panBand(const PlotView& view, int quarters);
std::optional<BandChoice> wholeBand(const PlotView& view);
// The way back (a right-click, a double-click or tap): a drag under way is
// given up first, and `dragGone` tells that its columns show plain again.
std::optional<BandChoice> backToWhole(PlotView& view, bool& dragGone);

// A drag: begun by a press at a pixel (false, and none begun, off the
// plot), moved (true where the inverted columns changed), and ended with
// the band it chose. A press and release in one column is no drag.
bool beginDrag(PlotView& view, int x, int y);
bool moveDrag(PlotView& view, int x);
std::optional<BandChoice> endDrag(PlotView& view, int x);

// A script's gesture (platform/kit/key_script.h) on the view.
std::optional<BandChoice> scriptedBand(const PlotView& view, const ScriptGesture& gesture);

// The columns a drag under way selects, first to last; false without one.
bool draggedColumns(const PlotView& view, int& first, int& last);
// Inverts those columns on the plot's rows of a raster laid out as
// GraphicsScreen::bits.
void invertDragged(const PlotView& view, std::uint8_t* bits);

}  // namespace bodeplot
