#include "platform/terminal/terminal_keys.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "platform/terminal/terminal_mouse.h"

namespace bodeplot {

namespace {

constexpr std::uint8_t enterCode = 13;
constexpr std::uint8_t backspaceCode = 8;
constexpr std::uint8_t lineFeed = 10;

PcModifiers modifiersOf(const TermKeyKey& key) {
    return PcModifiers{(key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0, (key.modifiers & TERMKEY_KEYMOD_CTRL) != 0,
                       (key.modifiers & TERMKEY_KEYMOD_ALT) != 0};
}

std::optional<Key> fromCodepoint(const TermKeyKey& key) {
    const long c = key.code.codepoint;
    const PcModifiers modifiers = modifiersOf(key);
    if (modifiers.ctrl) {
        // termkey reports a control character as Ctrl and its letter. The
        // terminal sends the same byte for Backspace and Ctrl+H, and NUL for
        // Ctrl+Space.
        if (c == 'h' || c == 'H') return characterKey(backspaceCode);
        if (c == ' ' || c == '@') return characterKey(' ');
        return keyOfLetterChord(static_cast<char>(c >= 0 && c < 128 ? c : 0), modifiers);
    }
    // An Alt chord counts as the plain key: nothing the program reads uses Alt.
    if (c < 0) return std::nullopt;
    return keyOfCharacter(static_cast<std::uint32_t>(c));
}

std::optional<PcKey> pcKeyOf(TermKeySym sym) {
    switch (sym) {
        case TERMKEY_SYM_ENTER:
        case TERMKEY_SYM_KPENTER: return PcKey::enter;
        // Most terminals send DEL for Backspace.
        case TERMKEY_SYM_BACKSPACE:
        case TERMKEY_SYM_DEL: return PcKey::backspace;
        case TERMKEY_SYM_TAB: return PcKey::tab;
        case TERMKEY_SYM_ESCAPE: return PcKey::escape;
        case TERMKEY_SYM_LEFT: return PcKey::left;
        case TERMKEY_SYM_RIGHT: return PcKey::right;
        case TERMKEY_SYM_UP: return PcKey::up;
        case TERMKEY_SYM_DOWN: return PcKey::down;
        // Find and Select sit where Home and End are on the VT220's editing
        // pad, and some terminals send them for Home and End.
        case TERMKEY_SYM_HOME:
        case TERMKEY_SYM_FIND: return PcKey::home;
        case TERMKEY_SYM_END:
        case TERMKEY_SYM_SELECT: return PcKey::end;
        case TERMKEY_SYM_PAGEUP: return PcKey::pageUp;
        case TERMKEY_SYM_PAGEDOWN: return PcKey::pageDown;
        case TERMKEY_SYM_INSERT: return PcKey::insert;
        case TERMKEY_SYM_DELETE: return PcKey::del;
        default: return std::nullopt;
    }
}

// Some broken sequences make libtermkey hand back a key symbol it never
// set, a value outside its enumeration: that is no key. The bytes are read
// as the enumeration's integer so that such a value is never taken as one.
std::optional<TermKeySym> symbolOf(const TermKeyKey& key) {
    std::underlying_type_t<TermKeySym> raw = 0;
    std::memcpy(&raw, &key.code.sym, sizeof raw);
    if (raw < 0 || raw >= TERMKEY_N_SYMS) return std::nullopt;
    return static_cast<TermKeySym>(raw);
}

std::optional<Key> fromSymbol(const TermKeyKey& key) {
    const std::optional<TermKeySym> symbol = symbolOf(key);
    if (!symbol) return std::nullopt;
    if (*symbol == TERMKEY_SYM_SPACE) return characterKey(' ');
    const std::optional<PcKey> pcKey = pcKeyOf(*symbol);
    if (!pcKey) return std::nullopt;
    return keyOfPcKey(*pcKey, modifiersOf(key));
}

// Started only once the mouse reports' reading is set up.
TermKey* newStartedTermKey(int fd, int flags) {
    TermKey* termkey = termkey_new(fd, flags | TERMKEY_FLAG_NOSTART);
    if (termkey != nullptr && !startTermKey(termkey)) {
        termkey_destroy(termkey);
        return nullptr;
    }
    return termkey;
}

}  // namespace

std::optional<Key> keyFromTermKey(const TermKeyKey& key) {
    switch (key.type) {
        case TERMKEY_TYPE_UNICODE: return fromCodepoint(key);
        case TERMKEY_TYPE_FUNCTION:
            if (const std::optional<PcKey> pcKey = functionKey(key.code.number)) {
                return keyOfPcKey(*pcKey, modifiersOf(key));
            }
            return std::nullopt;
        case TERMKEY_TYPE_KEYSYM: return fromSymbol(key);
        default: return std::nullopt;
    }
}

bool isControlCharacter(const TermKeyKey& key, unsigned char byte) {
    if (key.type != TERMKEY_TYPE_UNICODE || key.modifiers != TERMKEY_KEYMOD_CTRL || byte < 1 || byte > 31) {
        return false;
    }
    const long c = key.code.codepoint;
    const bool letterOrSign = (c >= 'a' && c <= 'z') || (c >= '@' && c <= '_');
    return letterOrSign && (c & 0x1F) == byte;
}

TermKey* openTermKey(int fd, int flags) {
    const char* name = std::getenv("TERM");
    if (name != nullptr && *name != '\0') return newStartedTermKey(fd, flags);
    // libtermkey asks the terminal database for TERM's entry and takes no
    // answer for a missing name: the name is given for this one call.
    setenv("TERM", "vt100", 1);
    TermKey* termkey = newStartedTermKey(fd, flags);
    if (name == nullptr) {
        unsetenv("TERM");
    } else {
        setenv("TERM", "", 1);
    }
    return termkey;
}

std::optional<Key> keyFromStreamByte(StreamKeys& stream, unsigned char byte) {
    const bool afterCr = stream.afterCarriageReturn;
    stream.afterCarriageReturn = byte == enterCode;
    if (byte == lineFeed) {
        if (afterCr) return std::nullopt;
        return characterKey(enterCode);
    }
    return characterKey(byte);
}

}  // namespace bodeplot
