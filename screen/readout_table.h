#pragma once
// The readout of the data point under the pointer: a table of every plotted
// point's pixel position and texts, handed to the display once the plot is
// drawn, and the lookup of a screen pixel in it. Pure data: a display maps
// its pointer to a pixel of the 640 x 200 screen and asks the table.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// What the table reads at a pixel: the point's number and its values text,
// written when it is read.
struct Readout {
    int point = 0;
    int pointCount = 0;
    std::string values;  // "f 1000  A -20 dB  P -90 deg"
};

// The point at pixel (x, y) of the screen: the one whose column is nearest
// x (the left one of two as near), and of the points in that column the one
// with an amplitude or phase row nearest y (the first in the file of those
// as near). Nothing outside the plot rectangle or in an empty table.
std::optional<Readout> readoutAt(const ReadoutTable& table, int x, int y);

// "point 3 of 4"
std::string pointText(const Readout& readout);
// "point 3 of 4: f 1000  A -20 dB  P -90 deg"
std::string readoutLine(const Readout& readout);
// The values text as a point's readout shows it, each value in the
// number display form without its blank sign place.
std::string valuesText(float frequency, float amplitude, float phase);

}  // namespace bodeplot
