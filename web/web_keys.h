#pragma once
// The keys a browser's key press stands for, in the PC keyboard's terms
// (platform/kit/pc_keyboard.h): its named keys by KeyboardEvent.key, a
// letter with Ctrl by the key's text or place, and a typed character with
// neither Ctrl nor Alt, or with both (AltGr).
#include <optional>
#include <string_view>

#include "platform/kit/pc_keyboard.h"

namespace bodeplot {

// One keydown event as the browser tells it: `key` is KeyboardEvent.key in
// UTF-8 ("a", "Enter", "ArrowLeft", "F3"), `code` KeyboardEvent.code ("KeyA",
// "Pause"). The browser has already applied Num Lock to the keypad's keys.
struct BrowserKey {
    std::string_view key;
    std::string_view code;
    bool ctrl = false, shift = false, alt = false;
};

std::optional<Key> keyOfBrowserKey(const BrowserKey& event);

// The full screen key (isFullScreenKey of the PC keyboard): the page's own,
// the run never sees it.
bool isFullScreenKey(const BrowserKey& event);

}  // namespace bodeplot
