/*
 * Turns SDL key presses and text input into the program's keys, appended to the caller's queue.
 * Named keys and letter chords come from key presses, while ordinary characters come from text
 * input, which already has the keyboard layout applied. pcKeyOf and pcModifiersOf also serve the
 * window's own test for its full-screen keys.
 */
#include "platform/window/window_keys.h"

#include <cstring>
#include <optional>

#include "core/utf8.h"

namespace bodeplot {

namespace {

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
        // Other keys pass unchanged, the keypad's 5 among them, which has no cursor key here.
        default: return sym;
    }
}

std::optional<Key> keyOfKeyDown(const SDL_Keysym& keysym) {
    const PcModifiers modifiers = pcModifiersOf(keysym);
    if (const std::optional<PcKey> key = pcKeyOf(keysym)) return keyOfPcKey(*key, modifiers);
    // Text input brings no event for a control character, so Ctrl+letter is
    // made here.
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
        // The letters' keycodes run in order, so SDLK_c gives 'a' + 2, which is 'c'. The modifiers
        // are not tested here: plain letters are passed to keyOfLetterChord as well.
        return keyOfLetterChord(static_cast<char>('a' + (keysym.sym - SDLK_a)), modifiers);
    }
    return std::nullopt;
}

// UTF-8 text: characters the PC keyboard types become keys, others (and
// any malformed byte) are dropped.
void appendText(const char* text, std::deque<Key>& keys) {
    // Read as unsigned, so that bytes from 0x80 up do not turn negative.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = p + std::strlen(text);
    while (p < end) {
        const Utf8Character character = decodeUtf8(p, end);
        // Advances before the test for a character, so malformed bytes are stepped over; the loop
        // ends only if the length is at least 1.
        p += character.length;
        if (!character.code) continue;
        if (const std::optional<Key> key = keyOfCharacter(*character.code)) keys.push_back(*key);
    }
}

}  // namespace

PcModifiers pcModifiersOf(const SDL_Keysym& keysym) {
    const Uint16 mod = keysym.mod;
    // Each mask covers the left and the right key. The values are given by position, so their
    // order must match the fields of PcModifiers.
    return PcModifiers{(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_GUI) != 0};
}

std::optional<PcKey> pcKeyOf(const SDL_Keysym& keysym) {
    SDL_Keycode sym = keysym.sym;
    // With Num Lock off, the keypad's 7 becomes Home. With it on, the 7 matches no case below, and
    // its digit is left to text input.
    if ((keysym.mod & KMOD_NUM) == 0) sym = keypadAsCursorKey(sym);
    // F1 to F12 have consecutive keycodes: F5 lies 4 above F1 and gives 5.
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return functionKey(static_cast<int>(sym - SDLK_F1) + 1);
    // Goes by the key's position, ahead of the switch, so the Pause key counts as pause whatever
    // keycode it brings.
    if (keysym.scancode == SDL_SCANCODE_PAUSE) return PcKey::pause;
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return PcKey::enter;
        case SDLK_BACKSPACE: return PcKey::backspace;
        case SDLK_ESCAPE: return PcKey::escape;
        case SDLK_TAB: return PcKey::tab;
        case SDLK_HOME: return PcKey::home;
        case SDLK_UP: return PcKey::up;
        case SDLK_PAGEUP: return PcKey::pageUp;
        case SDLK_LEFT: return PcKey::left;
        case SDLK_RIGHT: return PcKey::right;
        case SDLK_END: return PcKey::end;
        case SDLK_DOWN: return PcKey::down;
        case SDLK_PAGEDOWN: return PcKey::pageDown;
        case SDLK_INSERT: return PcKey::insert;
        case SDLK_DELETE: return PcKey::del;
        case SDLK_PAUSE: return PcKey::pause;
        case SDLK_CANCEL: return PcKey::cancel;
        default: return std::nullopt;
    }
}

// Events of other types add nothing, so the caller may pass them on unsorted. A key held down adds
// a key for each repeat SDL reports.
void appendKeys(const SDL_Event& event, std::deque<Key>& keys) {
    if (event.type == SDL_TEXTINPUT) {
        appendText(event.text.text, keys);
    } else if (event.type == SDL_KEYDOWN) {
        if (const std::optional<Key> key = keyOfKeyDown(event.key.keysym)) keys.push_back(*key);
    }
}

}  // namespace bodeplot
