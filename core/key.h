#pragma once
// One keystroke as the keyboard delivers it to the program.
#include <cstdint>

namespace bodeplot {

enum class KeyKind {
    none,              // nothing typed (a poll or a timed wait found no key)
    character,         // a character key: code is the character
    extended,          // a cursor or function key: code is its scan code
    breakKey,          // Ctrl+C or Ctrl+Break
    endOfInput,        // the keyboard has nothing more to give, ever: the run ends normally
    fileDropped,       // not a key: a file was dropped on the display (Display::droppedFile)
    bandChosen,        // not a key: a gesture on the plot chose the band to show (Display::chosenBand)
    referenceChanged,  // not a key: the reference the files are shown against changed; the plot shows again
};

struct Key {
    KeyKind kind = KeyKind::none;
    std::uint8_t code = 0;
};

// Scan codes of the cursor and function keys the program knows.
namespace scan {
inline constexpr std::uint8_t f1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t pageUp = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t pageDown = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
inline constexpr std::uint8_t ctrlLeft = 0x73;
inline constexpr std::uint8_t ctrlRight = 0x74;
inline constexpr std::uint8_t ctrlEnd = 0x75;
}  // namespace scan

inline Key characterKey(std::uint8_t c) { return {KeyKind::character, c}; }
inline Key extendedKey(std::uint8_t scanCode) { return {KeyKind::extended, scanCode}; }

// Among several files: n, Space and PgDn step to the next file, p,
// Backspace and PgUp to the previous one.
inline bool isNextFileKey(const Key& key) {
    return (key.kind == KeyKind::character && (key.code == 'n' || key.code == ' ')) ||
           (key.kind == KeyKind::extended && key.code == scan::pageDown);
}
inline bool isPreviousFileKey(const Key& key) {
    return (key.kind == KeyKind::character && (key.code == 'p' || key.code == '\b')) ||
           (key.kind == KeyKind::extended && key.code == scan::pageUp);
}

}  // namespace bodeplot
