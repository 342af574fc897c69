#pragma once
// A band of frequencies, and what a display is told of the band a plot
// shows. Plain records, so that they cross to a display module as they are.
#include <limits>

namespace bodeplot {

// The points whose frequency, as read from the file, lies from `low` to
// `high`, both included; an open end is an infinity.
struct FrequencyBand {
    float low = -std::numeric_limits<float>::infinity();
    float high = std::numeric_limits<float>::infinity();
    bool operator==(const FrequencyBand&) const = default;
};

inline bool inBand(const FrequencyBand& band, float frequency) {
    return frequency >= band.low && frequency <= band.high;
}

// What a gesture asks to be shown: the whole file, or a band of it.
struct BandChoice {
    bool whole = true;
    FrequencyBand band;
};

// The band the plot shows (Display::showBand).
struct ShownBand {
    bool whole = true;  // the whole file shows
    // The band asked for; with `whole`, one that held fewer than 2 points
    // of this file (`tooFew`), so that the whole file shows instead.
    FrequencyBand asked;
    bool tooFew = false;
    // The lowest and highest frequency of the points shown, and of the
    // file's points that a plot can show (on a logarithmic axis those above
    // zero), in the plot's axis kind.
    float low = 0, high = 0;
    float fileLow = 0, fileHigh = 0;
    bool logFrequency = false;
};

}  // namespace bodeplot
