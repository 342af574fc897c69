// The page's own rules that need no browser: the keys a key press stands
// for (the window's keys).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "web/taken_keys.h"
#include "web/web_keys.h"

namespace bodeplot {
namespace {

// Bits for the tables below, joined with |, so that one column can hold a pair such as Ctrl+Alt.
enum : int { none = 0, ctrl = 1, shift = 2, alt = 4 };

// Unpacks the modifier bits into the flags of a BrowserKey, in the order Ctrl, Shift, Alt, and
// returns what the page makes of the press: a key, or nothing where it stands for none.
std::optional<Key> keyOf(const char* key, const char* code, int modifiers = none) {
    return keyOfBrowserKey(
        BrowserKey{key, code, (modifiers & ctrl) != 0, (modifiers & shift) != 0, (modifiers & alt) != 0});
}

TEST(WebPageKeysTest, KeyPressesAreTheWindowsKeys) {
    struct Case {
        const char* key;
        const char* code;
        int modifiers;
        KeyKind kind;
        int value;
    };
    // A character comes from the key's text and not from its place on the keyboard: é is typed on
    // KeyE here, and both Enter keys give 13. Ctrl with a letter gives the letter's number in the
    // alphabet, so Ctrl+D is 4, but Ctrl+C is Break. Ctrl and Alt together leave the character as
    // it is. Shift does not change an arrow's code, while Ctrl does.
    const Case cases[] = {
        {"a", "KeyA", none, KeyKind::character, 'a'},
        {"A", "KeyA", shift, KeyKind::character, 'A'},
        {"\\", "Backslash", none, KeyKind::character, '\\'},
        {"\xC3\xA9", "KeyE", none, KeyKind::character, 0xE9},  // é, Latin-1
        {"@", "KeyQ", ctrl | alt, KeyKind::character, '@'},    // AltGr on some systems
        {"Enter", "Enter", none, KeyKind::character, '\r'},
        {"Enter", "NumpadEnter", none, KeyKind::character, '\r'},
        {"Backspace", "Backspace", none, KeyKind::character, '\b'},
        {"Escape", "Escape", none, KeyKind::character, 27},
        {"Tab", "Tab", none, KeyKind::character, '\t'},
        {"Tab", "Tab", shift, KeyKind::extended, 0x0F},
        {"d", "KeyD", ctrl, KeyKind::character, 4},
        {"c", "KeyC", ctrl, KeyKind::breakKey, 0},
        {"Cancel", "Pause", ctrl, KeyKind::breakKey, 0},
        {"Pause", "Pause", ctrl, KeyKind::breakKey, 0},
        {"ArrowLeft", "ArrowLeft", none, KeyKind::extended, scan::left},
        {"ArrowLeft", "ArrowLeft", shift, KeyKind::extended, scan::left},
        {"ArrowLeft", "ArrowLeft", ctrl, KeyKind::extended, scan::ctrlLeft},
        {"End", "Numpad1", ctrl, KeyKind::extended, scan::ctrlEnd},
        {"Delete", "Delete", alt, KeyKind::extended, 0xA3},
        {"Insert", "Insert", none, KeyKind::extended, scan::insert},
        {"F1", "F1", none, KeyKind::extended, scan::f1},
        {"F10", "F10", shift, KeyKind::extended, 0x5D},
        {"F12", "F12", ctrl, KeyKind::extended, 0x8A},
    };
    for (const Case& c : cases) {
        // Adds the key's name and modifier bits to a failure, which the checks below do not print
        // themselves.
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.modifiers));
        const std::optional<Key> key = keyOf(c.key, c.code, c.modifiers);
        // Stops here on an empty result, since the next lines read through it.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->kind, c.kind);
        EXPECT_EQ(key->code, c.value);
    }
}

TEST(WebPageKeysTest, OtherPressesAreNoKey) {
    // None of these gives a character or a code: a modifier by itself, a dead key, the euro sign,
    // which lies beyond Latin-1, a function key after F12, a press without a name, and a text of
    // two characters that is no key name in use.
    const char* const ignored[][2] = {{"Shift", "ShiftLeft"}, {"Dead", "BracketLeft"}, {"\xE2\x82\xAC", "KeyE"},
                                      {"F13", "F13"},         {"Unidentified", ""},    {"ab", "KeyA"}};
    for (const auto& press : ignored) EXPECT_FALSE(keyOf(press[0], press[1]).has_value()) << press[0];
    EXPECT_FALSE(keyOf("1", "Digit1", alt).has_value());  // Alt+digit: the PC gives no character
    // The last flag is Alt. Alt+Enter and F11 alone switch to the full screen, while Shift+F11 and
    // plain Enter do not.
    EXPECT_TRUE(isFullScreenKey(BrowserKey{"Enter", "Enter", false, false, true}));
    EXPECT_TRUE(isFullScreenKey(BrowserKey{"F11", "F11"}));
    EXPECT_FALSE(isFullScreenKey(BrowserKey{"F11", "F11", false, true, false}));
    EXPECT_FALSE(isFullScreenKey(BrowserKey{"Enter", "Enter"}));
}

// Only the keys the run uses where it stands are taken from the browser:
// in the plot its own keys, on the text screen the line editor's.
TEST(WebPageTakenKeysTest, ThePlotsKeysInThePlotTheLineEditorsElsewhere) {
    // The last two columns are the expected answers for the same press, first while the plot
    // stands and then on the text screen.
    struct Case {
        const char* key;
        const char* code;
        int modifiers;
        bool inPlot;
        bool atPrompt;
    };
    // The plot's letters, the space and Backspace are taken in both places, because at the prompt
    // they are text or editing. The paging keys count only in the plot, and other letters, Enter
    // and the editing keys only at the prompt. Ctrl+C is taken at the prompt but not in the plot.
    // F5, F12 and Ctrl+R are left to the browser in both.
    const Case cases[] = {
        {"q", "KeyQ", none, true, true},
        {"Q", "KeyQ", shift, true, true},
        {"n", "KeyN", none, true, true},
        {" ", "Space", none, true, true},
        {"p", "KeyP", none, true, true},
        {"PageDown", "PageDown", none, true, false},
        {"PageUp", "PageUp", none, true, false},
        {"Backspace", "Backspace", none, true, true},
        {"a", "KeyA", none, false, true},
        {"Enter", "Enter", none, false, true},
        {"Escape", "Escape", none, false, true},
        {"Tab", "Tab", none, false, true},
        {"Tab", "Tab", shift, false, false},  // leaves the screen
        {"ArrowLeft", "ArrowLeft", none, false, true},
        {"ArrowLeft", "ArrowLeft", alt, false, false},  // history
        {"ArrowLeft", "ArrowLeft", ctrl, false, true},
        {"ArrowUp", "ArrowUp", none, false, false},
        {"Home", "Home", none, false, true},
        {"End", "End", ctrl, false, true},
        {"Delete", "Delete", none, false, true},
        {"Insert", "Insert", none, false, true},
        {"F5", "F5", none, false, false},
        {"F12", "F12", none, false, false},
        {"c", "KeyC", ctrl, false, true},  // Break
        {"Pause", "Pause", ctrl, false, true},
        {"r", "KeyR", ctrl, false, false},
    };
    for (const Case& c : cases) {
        const std::optional<Key> key = keyOf(c.key, c.code, c.modifiers);
        // A press that stands for no key counts as not taken, and the test for a key comes first
        // so that an empty result is not read. The second argument tells whether the plot stands.
        EXPECT_EQ(key && runTakesKey(*key, true), c.inPlot) << c.key << " " << c.modifiers << " in the plot";
        EXPECT_EQ(key && runTakesKey(*key, false), c.atPrompt) << c.key << " " << c.modifiers << " at the prompt";
    }
}

}  // namespace
}  // namespace bodeplot
