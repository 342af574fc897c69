#pragma once
// One character of UTF-8 text: as the window and the page are handed what
// was typed (the keyboard delivers text, the program keeps the Latin-1
// range), as a terminal's bytes are read, and as a name is made printable or
// written in the figures' JSON.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bodeplot {

struct Utf8Character {
    std::optional<std::uint32_t> code;  // nothing when the bytes are no character
    std::size_t length = 1;             // the bytes taken, or to skip past the fault
};

// The length of the sequence a byte starts: 1 for ASCII, 2 to 4 by a lead
// byte's form (0xC0 to 0xF7), 0 for a byte that starts none (a continuation
// byte, 0xF8 and up).
inline std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0 || lead >= 0xF8) return 0;
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The bytes that may follow a lead byte in a character: the second byte's
// range excludes the overlong forms (a longer sequence than the code needs,
// such as C0 AF for '/'), the surrogates (U+D800 to U+DFFF) and the codes
// beyond U+10FFFF, and it is empty (low above high) for a lead that starts
// no character at all (0xC0, 0xC1, 0xF5 to 0xF7). Every later byte is a
// continuation byte, 0x80 to 0xBF.
struct Utf8ByteRange {
    unsigned char low = 0x80, high = 0xBF;
    bool holds(unsigned char c) const { return c >= low && c <= high; }
};

inline Utf8ByteRange utf8SecondByte(unsigned char lead) {
    if (lead < 0xC2 || lead > 0xF4) return {0x80, 0x7F};
    if (lead == 0xE0) return {0xA0, 0xBF};
    if (lead == 0xED) return {0x80, 0x9F};
    if (lead == 0xF0) return {0x90, 0xBF};
    if (lead == 0xF4) return {0x80, 0x8F};
    return {};
}

// The character at `p` (before `end`). Anything that is no character is
// skipped by its first byte: a stray continuation byte, a byte that starts
// nothing (0xF8 and up), a sequence broken by a byte that does not go on
// with it, and one that decodes to no character (utf8SecondByte). A
// sequence cut short by the end takes the rest of the text.
inline Utf8Character decodeUtf8(const unsigned char* p, const unsigned char* end) {
    const unsigned char lead = *p;
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 1) return {lead, 1};
    if (length == 0) return {std::nullopt, 1};
    const auto available = static_cast<std::size_t>(end - p);
    if (available < length) return {std::nullopt, available};
    std::uint32_t code = lead & (0x7Fu >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const Utf8ByteRange allowed = i == 1 ? utf8SecondByte(lead) : Utf8ByteRange{};
        if (!allowed.holds(p[i])) return {std::nullopt, 1};
        code = (code << 6) | (p[i] & 0x3Fu);
    }
    return {code, length};
}

// The character `code` (at most U+10FFFF, no surrogate) written in UTF-8:
// a Latin-1 character of the screens as a terminal or the page takes it,
// a name's character in the figures' JSON.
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
