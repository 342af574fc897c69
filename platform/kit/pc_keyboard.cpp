/*
 * Translates named keys, letter chords and typed characters into the keys the program reads,
 * keeping no state between calls. keyOfPcKey settles the keys with a fixed outcome first, then
 * takes function and cursor keys from a row of four scan codes, where pick chooses by modifier. An
 * empty result means the program gets no key. keyOfPcKey still returns a key for Alt+Enter and
 * F11, so a front end with full screen has to ask isFullScreenKey first.
 */
#include "platform/kit/pc_keyboard.h"

#include <array>

namespace bodeplot {

namespace {

// Scan codes of one key alone and with each modifier, as the PC keyboard
// gives them.
struct ScanCodes {
    std::uint8_t plain, shifted, withCtrl, withAlt;
};

constexpr std::uint8_t shiftTabScan = 0x0F;

// In PcKey's order from home to del. Shift does not change a cursor key.
constexpr std::array<ScanCodes, 10> cursorKeys{{
    {scan::home, scan::home, 0x77, 0x97},
    {scan::up, scan::up, 0x8D, 0x98},
    {scan::pageUp, scan::pageUp, 0x84, 0x99},
    {scan::left, scan::left, scan::ctrlLeft, 0x9B},
    {scan::right, scan::right, scan::ctrlRight, 0x9D},
    {scan::end, scan::end, scan::ctrlEnd, 0x9F},
    {scan::down, scan::down, 0x91, 0xA0},
    {scan::pageDown, scan::pageDown, 0x76, 0xA1},
    {scan::insert, scan::insert, 0x92, 0xA2},
    {scan::del, scan::del, 0x93, 0xA3},
}};

// F1..F10 run on in steps of one from each first code; F11 and F12 came
// later and lie apart.
ScanCodes functionKeyCodes(int n) {
    if (n == 11) return {0x85, 0x87, 0x89, 0x8B};
    if (n == 12) return {0x86, 0x88, 0x8A, 0x8C};
    const auto k = static_cast<std::uint8_t>(n - 1);
    // For F3, k is 2, so the codes are scan::f1 + 2, 0x56, 0x60 and 0x6A.
    return {static_cast<std::uint8_t>(scan::f1 + k), static_cast<std::uint8_t>(0x54 + k),
            static_cast<std::uint8_t>(0x5E + k), static_cast<std::uint8_t>(0x68 + k)};
}

// Only one modifier counts when several are held: Ctrl+Shift gives the Ctrl code, and Alt
// overrides both.
std::uint8_t pick(const ScanCodes& codes, PcModifiers modifiers) {
    if (modifiers.alt) return codes.withAlt;
    if (modifiers.ctrl) return codes.withCtrl;
    if (modifiers.shift) return codes.shifted;
    return codes.plain;
}

int index(PcKey key) { return static_cast<int>(key); }

}  // namespace

std::optional<PcKey> functionKey(int number) {
    if (number < 1 || number > 12) return std::nullopt;
    // Relies on f1 to f12 standing in an unbroken run in PcKey.
    return static_cast<PcKey>(index(PcKey::f1) + number - 1);
}

std::optional<Key> keyOfPcKey(PcKey key, PcModifiers modifiers) {
    switch (key) {
        case PcKey::enter: return characterKey('\r');
        case PcKey::backspace: return characterKey('\b');
        case PcKey::escape: return characterKey(27);
        case PcKey::tab: return modifiers.shift ? extendedKey(shiftTabScan) : characterKey('\t');
        case PcKey::cancel: return Key{KeyKind::breakKey, 0};
        case PcKey::pause:
            if (modifiers.ctrl) return Key{KeyKind::breakKey, 0};
            return std::nullopt;
        default: break;
    }
    if (index(key) >= index(PcKey::f1) && index(key) <= index(PcKey::f12)) {
        return extendedKey(pick(functionKeyCodes(index(key) - index(PcKey::f1) + 1), modifiers));
    }
    // Only home to del may get this far, and the table must keep the enum's order: left is three
    // after home and takes row 3. A new PcKey placed outside these ranges needs its own case
    // above, or it would index past the table.
    return extendedKey(pick(cursorKeys[static_cast<std::size_t>(index(key) - index(PcKey::home))], modifiers));
}

std::optional<Key> keyOfLetterChord(char letter, PcModifiers modifiers) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z' || !modifiers.ctrl || modifiers.alt) return std::nullopt;
    if (letter == 'c') return Key{KeyKind::breakKey, 0};
    // Counts from a as 1 to z as 26, so Ctrl+H gives 8, the same key as Backspace, and Ctrl+M
    // gives 13, the same as Enter. Shift makes no difference.
    return characterKey(static_cast<std::uint8_t>(letter - 'a' + 1));
}

std::optional<Key> keyOfCharacter(std::uint32_t code) {
    const bool printable = (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF);
    if (!printable) return std::nullopt;
    return characterKey(static_cast<std::uint8_t>(code));
}

bool isFullScreenKey(PcKey key, PcModifiers modifiers) {
    if (modifiers.ctrl || modifiers.shift || modifiers.gui) return false;
    if (key == PcKey::enter) return modifiers.alt;
    return key == PcKey::f11 && !modifiers.alt;
}

}  // namespace bodeplot
