#include "platform/window/window_keys.h"

#include <cstring>
#include <optional>

#include "screen/utf8.h"

namespace bodeplot {

namespace {

// Scan codes of one key alone and with each modifier, as the PC keyboard
// gives them; 0 where the PC gives none.
struct ScanCodes {
    std::uint8_t plain, shifted, withCtrl, withAlt;
};

std::optional<ScanCodes> functionKeyCodes(SDL_Keycode sym) {
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        const auto n = static_cast<std::uint8_t>(sym - SDLK_F1);
        return ScanCodes{static_cast<std::uint8_t>(scan::f1 + n), static_cast<std::uint8_t>(0x54 + n),
                         static_cast<std::uint8_t>(0x5E + n), static_cast<std::uint8_t>(0x68 + n)};
    }
    if (sym == SDLK_F11) return ScanCodes{0x85, 0x87, 0x89, 0x8B};
    if (sym == SDLK_F12) return ScanCodes{0x86, 0x88, 0x8A, 0x8C};
    return std::nullopt;
}

// Shift does not change a cursor key.
std::optional<ScanCodes> cursorKeyCodes(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_HOME: return ScanCodes{scan::home, scan::home, 0x77, 0x97};
        case SDLK_UP: return ScanCodes{scan::up, scan::up, 0x8D, 0x98};
        case SDLK_PAGEUP: return ScanCodes{scan::pageUp, scan::pageUp, 0x84, 0x99};
        case SDLK_LEFT: return ScanCodes{scan::left, scan::left, scan::ctrlLeft, 0x9B};
        case SDLK_RIGHT: return ScanCodes{scan::right, scan::right, scan::ctrlRight, 0x9D};
        case SDLK_END: return ScanCodes{scan::end, scan::end, scan::ctrlEnd, 0x9F};
        case SDLK_DOWN: return ScanCodes{scan::down, scan::down, 0x91, 0xA0};
        case SDLK_PAGEDOWN: return ScanCodes{scan::pageDown, scan::pageDown, 0x76, 0xA1};
        case SDLK_INSERT: return ScanCodes{scan::insert, scan::insert, 0x92, 0xA2};
        case SDLK_DELETE: return ScanCodes{scan::del, scan::del, 0x93, 0xA3};
        default: return std::nullopt;
    }
}

// The keypad's digits and point are cursor keys while Num Lock is off.
SDL_Keycode keypadAsCursorKey(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_KP_7: return SDLK_HOME;
        case SDLK_KP_8: return SDLK_UP;
        case SDLK_KP_9: return SDLK_PAGEUP;
        case SDLK_KP_4: return SDLK_LEFT;
        case SDLK_KP_6: return SDLK_RIGHT;
        case SDLK_KP_1: return SDLK_END;
        case SDLK_KP_2: return SDLK_DOWN;
        case SDLK_KP_3: return SDLK_PAGEDOWN;
        case SDLK_KP_0: return SDLK_INSERT;
        case SDLK_KP_PERIOD: return SDLK_DELETE;
        default: return sym;
    }
}

std::uint8_t pick(const ScanCodes& codes, Uint16 mod) {
    if (mod & KMOD_ALT) return codes.withAlt;
    if (mod & KMOD_CTRL) return codes.withCtrl;
    if (mod & KMOD_SHIFT) return codes.shifted;
    return codes.plain;
}

std::optional<Key> keyOfKeyDown(const SDL_Keysym& keysym) {
    const Uint16 mod = keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool alt = (mod & KMOD_ALT) != 0;
    SDL_Keycode sym = keysym.sym;
    if ((mod & KMOD_NUM) == 0) sym = keypadAsCursorKey(sym);

    if (sym == SDLK_CANCEL || (ctrl && (sym == SDLK_PAUSE || keysym.scancode == SDL_SCANCODE_PAUSE))) {
        return Key{KeyKind::breakKey, 0};
    }
    if (ctrl && !alt && sym == SDLK_c) return Key{KeyKind::breakKey, 0};
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return characterKey('\r');
        case SDLK_BACKSPACE: return characterKey('\b');
        case SDLK_ESCAPE: return characterKey(27);
        case SDLK_TAB: return (mod & KMOD_SHIFT) ? extendedKey(0x0F) : characterKey('\t');
        default: break;
    }
    // Text input brings no event for a control character, so Ctrl+letter is
    // made here; with Alt as well it is left alone (AltGr on some systems).
    if (ctrl && !alt && sym >= SDLK_a && sym <= SDLK_z) {
        return characterKey(static_cast<std::uint8_t>(sym - SDLK_a + 1));
    }
    std::optional<ScanCodes> codes = functionKeyCodes(sym);
    if (!codes) codes = cursorKeyCodes(sym);
    if (codes) {
        const std::uint8_t code = pick(*codes, mod);
        if (code != 0) return extendedKey(code);
    }
    return std::nullopt;
}

// UTF-8 text: printable characters of the Latin-1 range become keys, others
// (and any malformed byte) are dropped.
void appendText(const char* text, std::deque<Key>& keys) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + std::strlen(text);
    while (p < end) {
        const Utf8Character character = decodeUtf8(p, end);
        p += character.length;
        if (!character.code) continue;
        const std::uint32_t code = *character.code;
        const bool printable = (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF);
        if (printable) {
            keys.push_back(characterKey(static_cast<std::uint8_t>(code)));
        }
    }
}

}  // namespace

void appendKeys(const SDL_Event& event, std::deque<Key>& keys) {
    if (event.type == SDL_TEXTINPUT) {
        appendText(event.text.text, keys);
    } else if (event.type == SDL_KEYDOWN) {
        if (const std::optional<Key> key = keyOfKeyDown(event.key.keysym)) keys.push_back(*key);
    }
}

}  // namespace bodeplot
