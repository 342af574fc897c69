#include "drive/printable_name.h"

#include <cstdint>
#include <optional>

#include "core/utf8.h"

namespace bodeplot {

namespace {

// What a terminal cannot be trusted to show as one character in its place:
// the controls (C0, DEL, C1), the line and paragraph separators (which end
// a line in some), the noncharacters, and the planes with no character
// assigned (4 to 13) or private ones only (15 and 16).
bool isUnprintable(std::uint32_t code) {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return true;
    if (code == 0x2028 || code == 0x2029) return true;
    if ((code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE) return true;
    const std::uint32_t plane = code >> 16;
    return (plane >= 4 && plane <= 13) || plane >= 15;
}

// The printable character at `p`: its length, 0 when it is none.
std::size_t printableAt(const unsigned char* p, const unsigned char* end) {
    const Utf8Character character = decodeUtf8(p, end);
    if (!character.code || isUnprintable(*character.code)) return 0;
    return character.length;
}

void appendEscaped(std::string& out, unsigned char byte) {
    switch (byte) {
        case '\a': out += "\\a"; return;
        case '\b': out += "\\b"; return;
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\v': out += "\\v"; return;
        case '\f': out += "\\f"; return;
        case '\r': out += "\\r"; return;
        default: break;
    }
    out += '\\';
    out += static_cast<char>('0' + (byte >> 6));
    out += static_cast<char>('0' + ((byte >> 3) & 7));
    out += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string printableName(std::string_view name) {
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    const unsigned char* const end = p + name.size();
    bool plain = true;
    for (const unsigned char* q = p; q < end && plain;) {
        const std::size_t length = printableAt(q, end);
        plain = length > 0;
        q += length;
    }
    if (plain) return std::string(name);

    // Quoted runs of printable characters, $'...' runs of the others.
    std::string out;
    bool quoted = false, escaped = false;
    while (p < end) {
        const std::size_t length = printableAt(p, end);
        if (length > 0) {
            if (escaped) out += '\'';
            escaped = false;
            if (!quoted) out += '\'';
            quoted = true;
            for (std::size_t i = 0; i < length; ++i) {
                if (p[i] == '\'') {
                    out += "'\\''";
                } else {
                    out += static_cast<char>(p[i]);
                }
            }
            p += length;
        } else {
            if (quoted) out += '\'';
            quoted = false;
            if (!escaped) out += "$'";
            escaped = true;
            appendEscaped(out, *p++);
        }
    }
    if (quoted || escaped) out += '\'';
    return out;
}

}  // namespace bodeplot
