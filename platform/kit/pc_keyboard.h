#pragma once
// The PC keyboard, once for every front end: which key the program gets for
// a named key or a character typed with Shift, Ctrl and Alt. A front end
// (the terminal, the window, the page) only says in these terms which key
// its own event stands for.
//
//   typed characters       printable Latin-1 (32..126, 160..255); others none
//   Enter Backspace Esc    13, 8 and 27, with any modifier
//   Tab                    9; Shift+Tab the extended key 0x0F
//   Ctrl+letter            the letter's control character (1..26), Ctrl+C
//                          Break; with Alt as well none (AltGr on some
//                          systems), nor Ctrl with anything but a letter
//   cursor keys            extended keys with their PC scan codes, alone, or
//   F1..F12                with Shift, Ctrl or Alt (Alt first, then Ctrl,
//                          then Shift); Shift leaves a cursor key alone
//   Ctrl+Break, Cancel     Break (Pause alone is no key)
//   Alt+Enter, F11 alone   full screen, where a front end has one; the run
//                          never sees them there
#include <cstdint>
#include <optional>

#include "core/key.h"

namespace bodeplot {

struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool gui = false;  // a key the PC has not (Windows, Command): it leaves full screen alone
};

// The keys with a name rather than a character.
enum class PcKey : std::uint8_t {
    enter,
    backspace,
    tab,
    escape,
    home,
    up,
    pageUp,
    left,
    right,
    end,
    down,
    pageDown,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    pause,   // Pause/Break: Break with Ctrl
    cancel,  // what some systems call Ctrl+Break itself
};

// F1 to F12 by number; nothing for any other number.
std::optional<PcKey> functionKey(int number);

// A named key with its modifiers; nothing where the PC gives no key.
std::optional<Key> keyOfPcKey(PcKey key, PcModifiers modifiers);

// A letter key (a to z, either case) with its modifiers: with Ctrl alone
// its control character, Ctrl+C Break; nothing otherwise (without Ctrl the
// letter comes as a typed character).
std::optional<Key> keyOfLetterChord(char letter, PcModifiers modifiers);

// A typed character by its Unicode code point: printable Latin-1 only.
std::optional<Key> keyOfCharacter(std::uint32_t code);

// Alt+Enter and F11 alone switch to full screen and back.
bool isFullScreenKey(PcKey key, PcModifiers modifiers);

}  // namespace bodeplot
