#pragma once
// The plot drawn for its picture alone, as an export draws it: the run's
// own loading and drawing, on a display that shows nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "plotter/run.h"

namespace bodeplot {

// A run that draws a plot for its picture alone, as an export does: its
// display shows nothing and has no keys, so that a report asking for one
// ends the run.
struct PictureRun {
    PictureRun();
    std::unique_ptr<Display> display;
    PlotterRun run;
};

// The plot of a named file drawn in `drawing`, nothing shown and no key
// awaited: "" once drawn, otherwise the message of the report that would
// have ended the run. The points' arrays go back to the heap once drawn,
// where the encoder's buffers of the same size find them already in memory
// instead of faulting in fresh pages. With `band` the plot of the file's
// points in it (plotter/band.h); fewer than 2 there is a message of its own
// (fewerPointsMessage).
std::string drawPlotPicture(PictureRun& drawing, const NamedDataFile& file,
                            const std::optional<FrequencyBand>& band = std::nullopt);

// The data of a named file as its plot takes it, nothing shown or drawn:
// the values as read in `drawing.run.asRead`, checked as scaling checks
// them, so that a file fails here as its plot would. "" when it would be drawn,
// otherwise the message of the report that would have ended the run. With
// `band` the points in it, as drawPlotPicture takes them.
std::string readPlotData(PictureRun& drawing, const NamedDataFile& file,
                         const std::optional<FrequencyBand>& band = std::nullopt);

// A finished picture: `width` x `height` pixels of one bit, row by row from
// the top, `rowBytes` bytes a row, the leftmost pixel of a byte in its
// highest bit; a set bit is lit. `bits` points into the run that drew it
// and lasts as long, as do `characters`: the character last printed in
// each of the 80 x 25 cells of 8 x 8 pixels, row by row, 0 where none was.
struct PlotPicture {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    const std::uint8_t* bits = nullptr;
    const char* characters = nullptr;
};

// The picture `drawing` holds: its graphics screen as it stands.
PlotPicture finishedPicture(const PictureRun& drawing);

}  // namespace bodeplot
