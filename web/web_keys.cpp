#include "web/web_keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/utf8.h"

namespace bodeplot {

namespace {

// Scan codes of one key alone and with each modifier, as the PC keyboard
// gives them; 0 where the PC gives none.
struct ScanCodes {
    std::uint8_t plain, shifted, withCtrl, withAlt;
};

struct NamedKey {
    std::string_view name;
    ScanCodes codes;
};

// Shift does not change a cursor key.
constexpr std::array<NamedKey, 10> cursorKeys{{
    {"Home", {scan::home, scan::home, 0x77, 0x97}},
    {"ArrowUp", {scan::up, scan::up, 0x8D, 0x98}},
    {"PageUp", {scan::pageUp, scan::pageUp, 0x84, 0x99}},
    {"ArrowLeft", {scan::left, scan::left, scan::ctrlLeft, 0x9B}},
    {"ArrowRight", {scan::right, scan::right, scan::ctrlRight, 0x9D}},
    {"End", {scan::end, scan::end, scan::ctrlEnd, 0x9F}},
    {"ArrowDown", {scan::down, scan::down, 0x91, 0xA0}},
    {"PageDown", {scan::pageDown, scan::pageDown, 0x76, 0xA1}},
    {"Insert", {scan::insert, scan::insert, 0x92, 0xA2}},
    {"Delete", {scan::del, scan::del, 0x93, 0xA3}},
}};

std::optional<ScanCodes> functionKeyCodes(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (name[1] == '0') return std::nullopt;
    if (n >= 1 && n <= 10) {
        const auto k = static_cast<std::uint8_t>(n - 1);
        return ScanCodes{static_cast<std::uint8_t>(scan::f1 + k), static_cast<std::uint8_t>(0x54 + k),
                         static_cast<std::uint8_t>(0x5E + k), static_cast<std::uint8_t>(0x68 + k)};
    }
    if (n == 11) return ScanCodes{0x85, 0x87, 0x89, 0x8B};
    if (n == 12) return ScanCodes{0x86, 0x88, 0x8A, 0x8C};
    return std::nullopt;
}

std::optional<ScanCodes> cursorKeyCodes(std::string_view name) {
    for (const NamedKey& key : cursorKeys) {
        if (key.name == name) return key.codes;
    }
    return std::nullopt;
}

std::uint8_t pick(const ScanCodes& codes, const BrowserKey& event) {
    if (event.alt) return codes.withAlt;
    if (event.ctrl) return codes.withCtrl;
    if (event.shift) return codes.shifted;
    return codes.plain;
}

// The letter a key press stands for, a to z, or 0: the key's own text where
// it is one letter, otherwise its place on the keyboard.
char letterOf(const BrowserKey& event) {
    if (event.key.size() == 1) {
        const char c = event.key[0];
        if (c >= 'a' && c <= 'z') return c;
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    if (event.code.size() == 4 && event.code.substr(0, 3) == "Key") {
        const char c = event.code[3];
        if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    }
    return 0;
}

// The one character of a key's UTF-8 text, or nothing when the text is
// more than one character or malformed.
std::optional<std::uint32_t> singleCharacter(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const Utf8Character character = decodeUtf8(begin, begin + text.size());
    if (character.length != text.size()) return std::nullopt;
    return character.code;
}

}  // namespace

std::optional<Key> keyOfBrowserKey(const BrowserKey& event) {
    const bool ctrlAlone = event.ctrl && !event.alt;
    if (event.key == "Cancel" || (event.ctrl && (event.key == "Pause" || event.code == "Pause"))) {
        return Key{KeyKind::breakKey, 0};
    }
    const char letter = letterOf(event);
    if (ctrlAlone && letter == 'c') return Key{KeyKind::breakKey, 0};
    if (event.key == "Enter") return characterKey('\r');
    if (event.key == "Backspace") return characterKey('\b');
    if (event.key == "Escape") return characterKey(27);
    if (event.key == "Tab") return event.shift ? extendedKey(0x0F) : characterKey('\t');
    // With Alt as well a Ctrl+letter is left alone (AltGr on some systems).
    if (ctrlAlone && letter != 0) return characterKey(static_cast<std::uint8_t>(letter - 'a' + 1));
    std::optional<ScanCodes> codes = functionKeyCodes(event.key);
    if (!codes) codes = cursorKeyCodes(event.key);
    if (codes) {
        const std::uint8_t code = pick(*codes, event);
        if (code != 0) return extendedKey(code);
        return std::nullopt;
    }
    // A typed character: with neither Ctrl nor Alt, or with both (AltGr).
    if (event.ctrl != event.alt) return std::nullopt;
    if (const std::optional<std::uint32_t> c = singleCharacter(event.key)) {
        const bool printable = (*c >= 0x20 && *c < 0x7F) || (*c >= 0xA0 && *c <= 0xFF);
        if (printable) return characterKey(static_cast<std::uint8_t>(*c));
    }
    return std::nullopt;
}

bool isFullScreenKey(const BrowserKey& event) {
    if (event.ctrl || event.shift) return false;
    if (event.key == "Enter") return event.alt;
    return event.key == "F11" && !event.alt;
}

}  // namespace bodeplot
