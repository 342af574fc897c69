#pragma once
// The keys a browser's key press stands for, as the PC keyboard would
// deliver them, by the window display's rules: typed characters (Latin-1
// only), Enter, Backspace, Tab and Esc as their control characters,
// Ctrl+letter as the letter's control character, cursor and function keys
// (alone or with Shift, Ctrl or Alt) as extended keys with their PC scan
// codes, Ctrl+C and Ctrl+Break as Break. Anything else stands for no key.
#include <optional>
#include <string_view>

#include "screen/key.h"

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

// Alt+Enter and F11 (alone) switch to full screen and back, as in the
// window; the run never sees them.
bool isFullScreenKey(const BrowserKey& event);

}  // namespace bodeplot
