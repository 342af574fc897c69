#pragma once
// The readout of the data points: a table of every plotted point's pixel
// position and values, handed to the display once the plot is drawn. Pure
// data: a display maps its pointer to a pixel of the 640 x 200 screen and
// looks it up (platform/kit/readout_text.h).
#include <cstddef>
#include <cstdint>

namespace bodeplot {

// One point on one curve: its pixel column and row, and its number in the
// file (1 to the point count).
struct ReadoutMark {
    std::int16_t x;
    std::int16_t point;
    std::int32_t y;
};

// A plain record of pointers into arrays the plotter owns, so that it
// crosses to a display module as it is; the arrays stay in place until the
// display is back in its start mode.
struct ReadoutTable {
    // The plot rectangle in pixels, all four bounds included; no readout
    // outside it. An empty table (no curves) reads nothing anywhere.
    int left = 0, top = 0, right = -1, bottom = -1;
    int pointCount = 0;  // the points in the file, for "point 3 of 4"
    // Every plotted point twice, once on each curve; each ordered by column,
    // then row, then point number.
    std::size_t markCount = 0;
    const ReadoutMark* amplitudeMarks = nullptr;
    const ReadoutMark* phaseMarks = nullptr;
    // The values of point i as the file gave them, at index i from 1 to
    // valuePoints, in arrays of their own (scaling rewrote the originals).
    int valuePoints = 0;
    const float* frequency = nullptr;
    const float* amplitude = nullptr;
    const float* phase = nullptr;
};

// A pixel of the 640 x 200 screen, where a display's pointer lies.
struct ScreenPixel {
    int x, y;
};

}  // namespace bodeplot
