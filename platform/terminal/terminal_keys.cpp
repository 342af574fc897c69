#include "platform/terminal/terminal_keys.h"

#include <cstdint>
#include <cstdlib>

#include "platform/terminal/terminal_mouse.h"

namespace bodeplot {

namespace {

constexpr std::uint8_t enterCode = 13;
constexpr std::uint8_t backspaceCode = 8;
constexpr std::uint8_t tabCode = 9;
constexpr std::uint8_t escapeCode = 27;
constexpr std::uint8_t lineFeed = 10;

// PC scan codes beyond the ones the program itself names.
constexpr std::uint8_t shiftTabScan = 0x0F;
constexpr std::uint8_t shiftF1Scan = 0x54;  // Shift+F1..F10 are 0x54..0x5D
constexpr std::uint8_t ctrlF1Scan = 0x5E;   // Ctrl+F1..F10 are 0x5E..0x67
constexpr std::uint8_t altF1Scan = 0x68;    // Alt+F1..F10 are 0x68..0x71
constexpr std::uint8_t ctrlPageDownScan = 0x76;
constexpr std::uint8_t ctrlHomeScan = 0x77;
constexpr std::uint8_t ctrlPageUpScan = 0x84;

bool withCtrl(const TermKeyKey& key) { return (key.modifiers & TERMKEY_KEYMOD_CTRL) != 0; }

std::optional<Key> fromCodepoint(const TermKeyKey& key) {
    const long c = key.code.codepoint;
    if (withCtrl(key)) {
        // termkey reports a control character as Ctrl and its letter.
        if (c == 'c' || c == 'C') return Key{KeyKind::breakKey, 3};
        if (c == 'h' || c == 'H') return characterKey(backspaceCode);
        if (c == ' ' || c == '@') return characterKey(' ');
        if ((c >= 'a' && c <= 'z') || (c >= '@' && c <= '_')) {
            return characterKey(static_cast<std::uint8_t>(c & 0x1F));
        }
        return std::nullopt;
    }
    if (c < 0 || c > 255) return std::nullopt;
    // An Alt chord counts as the plain key: nothing the program reads uses Alt.
    return characterKey(static_cast<std::uint8_t>(c));
}

std::optional<Key> fromFunctionKey(const TermKeyKey& key) {
    const int n = key.code.number;
    if (n < 1 || n > 10) return std::nullopt;
    const auto offset = static_cast<std::uint8_t>(n - 1);
    if (withCtrl(key)) return extendedKey(static_cast<std::uint8_t>(ctrlF1Scan + offset));
    if ((key.modifiers & TERMKEY_KEYMOD_ALT) != 0) return extendedKey(static_cast<std::uint8_t>(altF1Scan + offset));
    if ((key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0) return extendedKey(static_cast<std::uint8_t>(shiftF1Scan + offset));
    return extendedKey(static_cast<std::uint8_t>(scan::f1 + offset));
}

std::optional<Key> fromSymbol(const TermKeyKey& key) {
    const bool ctrl = withCtrl(key);
    switch (key.code.sym) {
        case TERMKEY_SYM_ENTER:
        case TERMKEY_SYM_KPENTER: return characterKey(enterCode);
        case TERMKEY_SYM_BACKSPACE:
        case TERMKEY_SYM_DEL: return characterKey(backspaceCode);
        case TERMKEY_SYM_TAB:
            if ((key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0) return extendedKey(shiftTabScan);
            return characterKey(tabCode);
        case TERMKEY_SYM_ESCAPE: return characterKey(escapeCode);
        case TERMKEY_SYM_SPACE: return characterKey(' ');
        case TERMKEY_SYM_LEFT: return extendedKey(ctrl ? scan::ctrlLeft : scan::left);
        case TERMKEY_SYM_RIGHT: return extendedKey(ctrl ? scan::ctrlRight : scan::right);
        case TERMKEY_SYM_UP: return extendedKey(scan::up);
        case TERMKEY_SYM_DOWN: return extendedKey(scan::down);
        // Find and Select sit where Home and End are on the VT220's editing
        // pad, and some terminals send them for Home and End.
        case TERMKEY_SYM_HOME:
        case TERMKEY_SYM_FIND: return extendedKey(ctrl ? ctrlHomeScan : scan::home);
        case TERMKEY_SYM_END:
        case TERMKEY_SYM_SELECT: return extendedKey(ctrl ? scan::ctrlEnd : scan::end);
        case TERMKEY_SYM_PAGEUP: return extendedKey(ctrl ? ctrlPageUpScan : scan::pageUp);
        case TERMKEY_SYM_PAGEDOWN: return extendedKey(ctrl ? ctrlPageDownScan : scan::pageDown);
        case TERMKEY_SYM_INSERT: return extendedKey(scan::insert);
        case TERMKEY_SYM_DELETE: return extendedKey(scan::del);
        default: return std::nullopt;
    }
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
        case TERMKEY_TYPE_FUNCTION: return fromFunctionKey(key);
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
