/*
 * Decides whether a key goes to the run, with one set of keys while a plot shows and another for
 * the line editor. No state is kept, so the answer rests only on the key and plotShown.
 */
#include "web/taken_keys.h"

#include <algorithm>
#include <array>

namespace bodeplot {

namespace {

constexpr std::array<std::uint8_t, 9> editingKeys{scan::left,     scan::right,    scan::home,
                                                  scan::end,      scan::ctrlLeft, scan::ctrlRight,
                                                  scan::ctrlEnd,  scan::insert,   scan::del};

bool plotTakes(const Key& key) {
    if (key.kind == KeyKind::character) {
        switch (key.code) {
            case 'q': case 'Q': case 'n': case ' ': case 'p': case '\b': return true;
            default: return false;
        }
    }
    // A code is read only together with its kind, so a character that shares a number with a scan
    // code is not mistaken for it.
    return key.kind == KeyKind::extended && (key.code == scan::pageDown || key.code == scan::pageUp);
}

bool lineEditorTakes(const Key& key) {
    switch (key.kind) {
        case KeyKind::breakKey: return true;
        case KeyKind::character:
            // Control characters do nothing there but these.
            return key.code >= 32 || key.code == '\r' || key.code == '\b' || key.code == '\t' || key.code == 27;
        case KeyKind::extended:
            return std::find(editingKeys.begin(), editingKeys.end(), key.code) != editingKeys.end();
        default: return false;
    }
}

}  // namespace

bool runTakesKey(const Key& key, bool plotShown) { return plotShown ? plotTakes(key) : lineEditorTakes(key); }

}  // namespace bodeplot
