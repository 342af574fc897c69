#pragma once
// A reference measurement that every file of a run is shown against: drawn
// over the file's plot (an overlay), or taken from the file point by point
// (a difference, which is then plotted, read out and given figures as the
// response of a file).
#include <string>
#include <string_view>

#include "plotter/response_data.h"

namespace bodeplot {

enum class ReferenceUse { overlay, difference };

struct Reference {
    ReferenceUse use = ReferenceUse::overlay;
    std::string path;   // as named
    std::string name;   // as messages name it
    ResponseData data;  // as read
};

// A response shown against `reference` is their difference.
inline bool showsDifference(const Reference* reference) {
    return reference != nullptr && reference->use == ReferenceUse::difference;
}

// The file `file` minus `reference`, for each point of the file whose
// frequency lies within the reference's lowest to highest one, in the
// file's order and on its axis. The reference is taken at that frequency
// linearly in the plot's own axis (log10 f on a logarithmic axis, f on a
// linear one) between its neighbouring points in frequency order, and as
// it is at one of its own frequencies; a phase step of more than 180 deg
// between those neighbours goes the shorter way round. The amplitude is
// the file's minus the reference's, in dB; the phase the same in degrees,
// brought into -180 ... +180. All of it in double, stored once in single
// precision. Fewer than 2 such points throw FatalError with "fewer than 2
// points within NAME's frequencies"; a difference beyond single precision
// throws FatalError("Overflow"), as a value read would. On a logarithmic
// axis the reference's points at a frequency of 0 or below lie on no axis
// and are left out.
ResponseData differenceResponse(const ResponseData& file, const ResponseData& reference,
                                std::string_view referenceName);

// The response a run shows of the file loaded into `data`: with a
// difference, `data` becomes the file minus the reference; otherwise it
// stays as it is.
void takeReference(ResponseData& data, const Reference* reference);

}  // namespace bodeplot
