#include "web/web_keys.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/utf8.h"

namespace bodeplot {

namespace {

struct NamedKey {
    std::string_view name;
    PcKey key;
};

// KeyboardEvent.key of the PC's named keys (F1 to F12 apart).
constexpr std::array<NamedKey, 16> namedKeys{{
    {"Enter", PcKey::enter},
    {"Backspace", PcKey::backspace},
    {"Tab", PcKey::tab},
    {"Escape", PcKey::escape},
    {"Home", PcKey::home},
    {"ArrowUp", PcKey::up},
    {"PageUp", PcKey::pageUp},
    {"ArrowLeft", PcKey::left},
    {"ArrowRight", PcKey::right},
    {"End", PcKey::end},
    {"ArrowDown", PcKey::down},
    {"PageDown", PcKey::pageDown},
    {"Insert", PcKey::insert},
    {"Delete", PcKey::del},
    {"Pause", PcKey::pause},
    {"Cancel", PcKey::cancel},
}};

std::optional<PcKey> functionKeyNamed(std::string_view name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F' || name[1] == '0') return std::nullopt;
    int n = 0;
    for (char c : name.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return functionKey(n);
}

std::optional<PcKey> pcKeyOf(const BrowserKey& event) {
    // Ctrl+Break is Cancel or Pause by the key, Pause by its place.
    if (event.code == "Pause" && event.key != "Cancel") return PcKey::pause;
    for (const NamedKey& named : namedKeys) {
        if (named.name == event.key) return named.key;
    }
    return functionKeyNamed(event.key);
}

PcModifiers modifiersOf(const BrowserKey& event) { return PcModifiers{event.shift, event.ctrl, event.alt}; }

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
    const PcModifiers modifiers = modifiersOf(event);
    if (const std::optional<PcKey> key = pcKeyOf(event)) return keyOfPcKey(*key, modifiers);
    // With Alt as well a Ctrl+letter is left alone (AltGr on some systems).
    if (const char letter = letterOf(event); letter != 0 && event.ctrl && !event.alt) {
        return keyOfLetterChord(letter, modifiers);
    }
    // A typed character: with neither Ctrl nor Alt, or with both (AltGr).
    if (event.ctrl != event.alt) return std::nullopt;
    if (const std::optional<std::uint32_t> c = singleCharacter(event.key)) return keyOfCharacter(*c);
    return std::nullopt;
}

bool isFullScreenKey(const BrowserKey& event) {
    const std::optional<PcKey> key = pcKeyOf(event);
    return key && isFullScreenKey(*key, modifiersOf(event));
}

}  // namespace bodeplot
