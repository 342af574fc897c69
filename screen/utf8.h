#pragma once
// One character of UTF-8 text, as the window and the page are handed what
// was typed: the keyboard delivers text, the program keeps the Latin-1 range.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace bodeplot {

struct Utf8Character {
    std::optional<std::uint32_t> code;  // nothing when the bytes are no character
    std::size_t length = 1;             // the bytes taken, or to skip past the fault
};

// The character at `p` (before `end`). A stray continuation byte or a
// malformed sequence is skipped by its first byte; a sequence cut short by
// the end takes the rest of the text.
inline Utf8Character decodeUtf8(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    std::size_t length = 1;
    std::uint32_t code = lead;
    if (lead >= 0xF0) {
        length = 4;
        code = lead & 0x07u;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0x80) {
        return {std::nullopt, 1};
    }
    const auto available = static_cast<std::size_t>(end - p);
    if (available < length) return {std::nullopt, available};
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0u) != 0x80u) return {std::nullopt, 1};
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    return {code, length};
}

}  // namespace bodeplot
