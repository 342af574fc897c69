/*
 * Keeps keys, dropped files and chosen bands in step: a marker key and its path or band are queued
 * together and taken together, so the front of each side list belongs to the first marker of its
 * kind.
 */
#include "platform/kit/key_queue.h"

#include <utility>

namespace bodeplot {

void queueDrop(KeyQueue& queue, std::string path) {
    queue.drops.push_back(std::move(path));
    queue.keys.push_back(Key{KeyKind::fileDropped, 0});
}

void queueBand(KeyQueue& queue, const BandChoice& choice) {
    queue.choices.push_back(choice);
    queue.keys.push_back(Key{KeyKind::bandChosen, 0});
}

Key takeKey(KeyQueue& queue) {
    if (queue.keys.empty()) return Key{};
    const Key key = queue.keys.front();
    queue.keys.pop_front();
    if (key.kind == KeyKind::fileDropped) {
        queue.droppedFile = std::move(queue.drops.front());
        queue.drops.pop_front();
    }
    if (key.kind == KeyKind::bandChosen) {
        queue.chosen = queue.choices.front();
        queue.choices.pop_front();
    }
    return key;
}

// Band markers and choices must go together, or a later marker would take a stale band.
void discardTypedKeys(KeyQueue& queue) {
    std::erase_if(queue.keys, [](const Key& key) { return key.kind != KeyKind::fileDropped; });
    queue.choices.clear();
}

}  // namespace bodeplot
