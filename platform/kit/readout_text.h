#pragma once
// What a readout table reads at a pixel of the screen, and the texts a
// front end shows for it.
#include <optional>
#include <string>

#include "core/readout_table.h"

namespace bodeplot {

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
