#pragma once
// One character of UTF-8 text: as the window and the page are handed what
// was typed (the keyboard delivers text, the program keeps the Latin-1
// range), and as a name is made printable or written in the figures' JSON;
// and a character written as UTF-8.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bodeplot {

struct Utf8Character {
    std::optional<std::uint32_t> code;  // nothing when the bytes are no character
    std::size_t length = 1;             // the bytes taken, or to skip past the fault
};

// The character at `p` (before `end`). Anything that is no character is
// skipped by its first byte: a stray continuation byte, a byte that starts
// nothing (0xF8 and up), a sequence broken by a byte that does not go on
// with it, and one that decodes to no character: an overlong form (a
// longer sequence than the code needs, such as C0 AF for '/'), a surrogate
// (U+D800 to U+DFFF) or a code beyond U+10FFFF. A sequence cut short by
// the end takes the rest of the text.
inline Utf8Character decodeUtf8(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    std::size_t length = 1;
    std::uint32_t code = lead;
    std::uint32_t least = 0;  // the lowest code a sequence of that length may carry
    if (lead >= 0xF8) {
        return {std::nullopt, 1};
    } else if (lead >= 0xF0) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    } else if (lead >= 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if (lead >= 0x80) {
        return {std::nullopt, 1};
    }
    const auto available = static_cast<std::size_t>(end - p);
    if (available < length) return {std::nullopt, available};
    for (std::size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0u) != 0x80u) return {std::nullopt, 1};
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < least || surrogate || code > 0x10FFFF) return {std::nullopt, 1};
    return {code, length};
}

// A character (up to U+10FFFF) as UTF-8 at the end of `out`.
inline void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace bodeplot
