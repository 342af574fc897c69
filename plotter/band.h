#pragma once
// The response to be shown for a band: the points of a loaded response
// whose frequency lies in the band, as a response of its own that is
// plotted, read out and reported as any file is.
#include <string>

#include "core/frequency_band.h"
#include "plotter/response_data.h"

namespace bodeplot {

// The points of `file` in `band`, in the file's order, with its axis kind:
// what a file holding only those points reads as.
ResponseData pointsInBand(const ResponseData& file, const FrequencyBand& band);
// The same in place: `data` keeps only its points in `band`.
void keepPointsInBand(ResponseData& data, const FrequencyBand& band);

// The least a band must hold to be shown: a single point draws no curve.
constexpr int leastBandPoints = 2;

// "fewer than 2 points from 100 to 1000" ("from 100 up", "up to 1000" for
// an open end), the numbers as CSV writes them.
std::string fewerPointsMessage(const FrequencyBand& band);

// "100 to 1000": the band's ends as CSV writes numbers, "" for an open end.
std::string bandEndText(float end);

// The lowest and highest frequency of the points of `data` that its plot
// can show (finite; above zero on a logarithmic axis); false where there
// is none.
bool frequencySpan(const ResponseData& data, float& low, float& high);

}  // namespace bodeplot
