#pragma once
// The keys a front end has been handed and the run has not yet read (the
// window's, the page's), with the files dropped among them: a dropped file
// is a KeyKind::fileDropped in its place among the keys, its path kept
// beside them until the run reads that key; a band a gesture chose is a
// KeyKind::bandChosen likewise (platform/kit/plot_view.h).
#include <deque>
#include <string>

#include "core/frequency_band.h"
#include "core/key.h"

namespace bodeplot {

struct KeyQueue {
    std::deque<Key> keys;
    std::deque<std::string> drops;   // the files of the fileDropped among `keys`
    std::string droppedFile;         // of the fileDropped takeKey gave last
    std::deque<BandChoice> choices;  // of the bandChosen among `keys`
    BandChoice chosen;               // of the bandChosen takeKey gave last
};

// A band chosen: it joins the keys in its place.
void queueBand(KeyQueue& queue, const BandChoice& choice);

// A file or folder dropped: it joins the keys in its place.
void queueDrop(KeyQueue& queue, std::string path);

// The first key waiting, or none (KeyKind::none); for a fileDropped,
// droppedFile is its file from then on, for a bandChosen chosen its band.
Key takeKey(KeyQueue& queue);

// The keys typed ahead are gone, and the bands chosen; a dropped file is
// no key typed: it stays.
void discardTypedKeys(KeyQueue& queue);

}  // namespace bodeplot
