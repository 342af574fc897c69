/*
 * Checks how key presses, described independently of any window system, become the program's Key
 * values. Named keys go through keyOfPcKey, letters held with Ctrl through keyOfLetterChord and
 * typed text through keyOfCharacter. Each returns an empty optional when the press gives no key.
 * isFullScreenKey is asked separately and only answers yes or no.
 */
#include "platform/kit/pc_keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace bodeplot {
namespace {

constexpr PcModifiers plain{};
// The flags are positional: shift, ctrl, alt, then a fourth that is false when left out.
constexpr PcModifiers shift{true, false, false};
constexpr PcModifiers ctrl{false, true, false};
constexpr PcModifiers alt{false, false, true};
constexpr PcModifiers ctrlAlt{false, true, true};

// Turns a key or its absence into text, so that one comparison covers both and a failure prints
// the kind and code.
std::string describe(const std::optional<Key>& key) {
    if (!key) return "no key";
    return "kind " + std::to_string(static_cast<int>(key->kind)) + " code " + std::to_string(key->code);
}

// The PC's codes, Alt before Ctrl before Shift.
TEST(PcKeyboardTest, NamedKeysGiveThePcsCodes) {
    struct Case {
        PcKey key;
        PcModifiers modifiers;
        std::optional<Key> expected;
    };
    const Key breakKey{KeyKind::breakKey, 0};
    // With several modifiers held only the strongest counts: Ctrl+Alt+End expects Alt's code.
    // Pause alone gives nothing, but with Ctrl it is a break.
    const Case cases[] = {
        {PcKey::enter, ctrl, characterKey('\r')},
        {PcKey::backspace, plain, characterKey('\b')},
        {PcKey::escape, alt, characterKey(27)},
        {PcKey::tab, plain, characterKey('\t')},
        {PcKey::tab, shift, extendedKey(0x0F)},
        {PcKey::left, shift, extendedKey(scan::left)},
        {PcKey::left, ctrl, extendedKey(scan::ctrlLeft)},
        {PcKey::up, ctrl, extendedKey(0x8D)},
        {PcKey::down, ctrl, extendedKey(0x91)},
        {PcKey::insert, ctrl, extendedKey(0x92)},
        {PcKey::del, ctrl, extendedKey(0x93)},
        {PcKey::home, ctrl, extendedKey(0x77)},
        {PcKey::end, ctrlAlt, extendedKey(0x9F)},
        {PcKey::pageDown, plain, extendedKey(scan::pageDown)},
        {PcKey::f1, plain, extendedKey(scan::f1)},
        {PcKey::f10, shift, extendedKey(0x5D)},
        {PcKey::f5, ctrl, extendedKey(0x62)},
        {PcKey::f1, ctrlAlt, extendedKey(0x68)},
        {PcKey::f11, plain, extendedKey(0x85)},
        {PcKey::f12, ctrl, extendedKey(0x8A)},
        {PcKey::pause, plain, std::nullopt},
        {PcKey::pause, ctrl, breakKey},
        {PcKey::cancel, plain, breakKey},
    };
    for (const Case& c : cases) {
        const std::optional<Key> key = keyOfPcKey(c.key, c.modifiers);
        EXPECT_EQ(describe(key), describe(c.expected)) << "PcKey " << static_cast<int>(c.key);
    }
    EXPECT_EQ(functionKey(12), PcKey::f12);
    // Numbers outside 1 to 12 give an empty optional.
    EXPECT_FALSE(functionKey(13));
    EXPECT_FALSE(functionKey(0));
}

TEST(PcKeyboardTest, CtrlLettersAndTypedCharacters) {
    // A Ctrl letter gives its place in the alphabet in either case, d being 4 and Z 26. Ctrl+C is
    // the exception: it gives a break instead of 3.
    EXPECT_EQ(describe(keyOfLetterChord('d', ctrl)), describe(characterKey(4)));
    EXPECT_EQ(describe(keyOfLetterChord('Z', ctrl)), describe(characterKey(26)));
    EXPECT_EQ(describe(keyOfLetterChord('c', ctrl)), describe(Key{KeyKind::breakKey, 0}));
    EXPECT_FALSE(keyOfLetterChord('c', ctrlAlt)) << "AltGr on some systems";
    EXPECT_FALSE(keyOfLetterChord('a', plain));
    EXPECT_FALSE(keyOfLetterChord('[', ctrl));
    // The ends of the two accepted ranges, 0x20 to 0x7E and 0xA0 to 0xFF; the refused values below
    // sit just outside them.
    const std::uint32_t typed[] = {' ', '~', 0xA0, 0xE9, 0xFF};
    for (std::uint32_t c : typed) EXPECT_EQ(describe(keyOfCharacter(c)), describe(characterKey(c & 0xFF))) << c;
    const std::uint32_t notTyped[] = {0x1F, 0x7F, 0x80, 0x9F, 0x100, 0x20AC};
    for (std::uint32_t c : notTyped) EXPECT_FALSE(keyOfCharacter(c)) << c;
}

TEST(PcKeyboardTest, FullScreenIsAltEnterOrF11Alone) {
    EXPECT_TRUE(isFullScreenKey(PcKey::enter, alt));
    EXPECT_TRUE(isFullScreenKey(PcKey::f11, plain));
    EXPECT_FALSE(isFullScreenKey(PcKey::enter, plain));
    EXPECT_FALSE(isFullScreenKey(PcKey::f11, shift));
    EXPECT_FALSE(isFullScreenKey(PcKey::f11, alt));
    // Alt+Enter no longer counts once the fourth modifier is held too.
    EXPECT_FALSE(isFullScreenKey(PcKey::enter, PcModifiers{false, false, true, true}));
}

}  // namespace
}  // namespace bodeplot
