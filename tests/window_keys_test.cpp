/*
 * Feeds hand-made SDL events to appendKeys and checks the keys it adds to a queue. Printable
 * characters must come from text events, while key-down events give the editing, function and
 * control keys. A key that also brings text must add nothing on its key-down, or it would be typed
 * twice. The first test takes one event at a time, and the second a text of several characters.
 */
#include "platform/window/window_keys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <optional>
#include <string>

namespace bodeplot {
namespace {

// One event and the key it must give. A text event uses only text, and the other events use sym
// and mod. An empty key means that nothing may be added to the queue.
struct KeyCase {
    const char* name;
    Uint32 type;
    SDL_Keycode sym;
    Uint16 mod;
    const char* text;
    std::optional<Key> key;
};

// Builds the event from the fields that its type uses, leaving the others zero.
SDL_Event eventOf(const KeyCase& c) {
    SDL_Event event{};
    event.type = c.type;
    if (c.type == SDL_TEXTINPUT) {
        // Copies at most one byte less than the array holds. The last byte stays zero from the
        // initialisation above, so the text is always ended.
        std::strncpy(event.text.text, c.text, sizeof event.text.text - 1);
    } else {
        event.key.keysym.sym = c.sym;
        event.key.keysym.mod = c.mod;
        // Only Pause gets its real scancode, so every other case has to be recognised by its
        // keysym.
        event.key.keysym.scancode = c.sym == SDLK_PAUSE ? SDL_SCANCODE_PAUSE : SDL_SCANCODE_UNKNOWN;
    }
    return event;
}

const Key breakKey{KeyKind::breakKey, 0};

TEST(WindowKeysTest, EventsGiveThePcKeys) {
    // Num Lock decides whether keypad 4 is Left or leaves its digit to the text event. Ctrl+A
    // gives 1, its place in the alphabet, and Ctrl+C is Break, but with Alt held as well it gives
    // nothing. Pause needs Ctrl to be Break. Shift, Ctrl and Alt each move a function key to other
    // codes.
    const KeyCase cases[] = {
        {"text", SDL_TEXTINPUT, 0, 0, "q", characterKey('q')},
        {"Latin-1 text", SDL_TEXTINPUT, 0, 0, "\xC3\xA9", characterKey(0xE9)},
        {"beyond Latin-1", SDL_TEXTINPUT, 0, 0, "\xE2\x82\xAC", std::nullopt},
        {"Enter", SDL_KEYDOWN, SDLK_RETURN, 0, "", characterKey(13)},
        {"keypad Enter", SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_NUM, "", characterKey(13)},
        {"Backspace", SDL_KEYDOWN, SDLK_BACKSPACE, 0, "", characterKey(8)},
        {"Tab", SDL_KEYDOWN, SDLK_TAB, 0, "", characterKey(9)},
        {"Shift+Tab", SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT, "", extendedKey(0x0F)},
        {"Esc", SDL_KEYDOWN, SDLK_ESCAPE, 0, "", characterKey(27)},
        {"Left", SDL_KEYDOWN, SDLK_LEFT, 0, "", extendedKey(scan::left)},
        {"Ctrl+Right", SDL_KEYDOWN, SDLK_RIGHT, KMOD_RCTRL, "", extendedKey(scan::ctrlRight)},
        {"Ctrl+End", SDL_KEYDOWN, SDLK_END, KMOD_LCTRL, "", extendedKey(scan::ctrlEnd)},
        {"Ctrl+Home", SDL_KEYDOWN, SDLK_HOME, KMOD_LCTRL, "", extendedKey(0x77)},
        {"Shift+Up", SDL_KEYDOWN, SDLK_UP, KMOD_LSHIFT, "", extendedKey(scan::up)},
        {"Del", SDL_KEYDOWN, SDLK_DELETE, 0, "", extendedKey(scan::del)},
        {"Ins", SDL_KEYDOWN, SDLK_INSERT, 0, "", extendedKey(scan::insert)},
        {"F1", SDL_KEYDOWN, SDLK_F1, 0, "", extendedKey(scan::f1)},
        {"F10", SDL_KEYDOWN, SDLK_F10, 0, "", extendedKey(scan::f10)},
        {"Shift+F2", SDL_KEYDOWN, SDLK_F2, KMOD_LSHIFT, "", extendedKey(0x55)},
        {"Ctrl+F1", SDL_KEYDOWN, SDLK_F1, KMOD_LCTRL, "", extendedKey(0x5E)},
        {"Alt+F10", SDL_KEYDOWN, SDLK_F10, KMOD_LALT, "", extendedKey(0x71)},
        {"F12", SDL_KEYDOWN, SDLK_F12, 0, "", extendedKey(0x86)},
        {"keypad 4, Num Lock off", SDL_KEYDOWN, SDLK_KP_4, 0, "", extendedKey(scan::left)},
        {"keypad 4, Num Lock on (its text brings the 4)", SDL_KEYDOWN, SDLK_KP_4, KMOD_NUM, "", std::nullopt},
        {"Ctrl+A", SDL_KEYDOWN, SDLK_a, KMOD_LCTRL, "", characterKey(1)},
        {"Ctrl+C", SDL_KEYDOWN, SDLK_c, KMOD_LCTRL, "", breakKey},
        {"Ctrl+Break", SDL_KEYDOWN, SDLK_PAUSE, KMOD_RCTRL, "", breakKey},
        {"Cancel", SDL_KEYDOWN, SDLK_CANCEL, 0, "", breakKey},
        {"Pause alone", SDL_KEYDOWN, SDLK_PAUSE, 0, "", std::nullopt},
        {"a letter's key (its text brings the letter)", SDL_KEYDOWN, SDLK_a, 0, "", std::nullopt},
        {"Ctrl+Alt+C (AltGr on some systems)", SDL_KEYDOWN, SDLK_c, KMOD_LCTRL | KMOD_LALT, "", std::nullopt},
        {"a key let go", SDL_KEYUP, SDLK_RETURN, 0, "", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        // A fresh queue for each case, so that its size counts this event's keys alone.
        std::deque<Key> keys;
        appendKeys(eventOf(c), keys);
        if (!c.key) {
            EXPECT_TRUE(keys.empty()) << c.name;
            continue;
        }
        // Exactly one key, and the test stops otherwise, because front() on an empty queue is
        // undefined.
        ASSERT_EQ(keys.size(), 1u) << c.name;
        EXPECT_EQ(keys.front().kind, c.key->kind) << c.name;
        EXPECT_EQ(keys.front().code, c.key->code) << c.name;
    }
}

TEST(WindowKeysTest, TextKeepsItsOrderAndDropsWhatItCannotType) {
    // The literal below is split before the b, as b is a hex digit and would be read as part of
    // the escape before it.
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // a, e acute, the euro sign (dropped), a stray continuation byte (dropped), b
    std::strcpy(event.text.text,
                "a\xC3\xA9\xE2\x82\xAC\x80"
                "b");
    std::deque<Key> keys;
    // One event can add several keys. A character that cannot be typed is left out without ending
    // the text, so the b after the stray byte still arrives.
    appendKeys(event, keys);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].code, 'a');
    EXPECT_EQ(keys[1].code, 0xE9);
    EXPECT_EQ(keys[2].code, 'b');
}

}  // namespace
}  // namespace bodeplot
