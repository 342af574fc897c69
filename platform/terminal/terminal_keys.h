#pragma once
// Keys from a terminal, in the PC keyboard's terms
// (platform/kit/pc_keyboard.h).
#include <termkey.h>

#include <optional>

#include "platform/kit/pc_keyboard.h"

namespace bodeplot {

// One key as libtermkey decoded it. Nothing for a key the PC keyboard has
// not (mouse reports, F13 and up, characters beyond Latin-1). Backspace
// (BS or DEL from the terminal) is 8, Ctrl+Space (NUL) a space; an Alt
// chord with a character counts as the character.
std::optional<Key> keyFromTermKey(const TermKeyKey& key);

// Whether the key is the control character `byte` (1 to 31) as the
// terminal sends it, such as 26 for Ctrl+Z.
bool isControlCharacter(const TermKeyKey& key, unsigned char byte);

// termkey_new for `fd`, started by startTermKey (mouse reports read whole).
// A terminal without a name (TERM unset or empty) is read as a VT100, whose
// keys every ANSI terminal sends; a name the terminal database does not know
// reads the ANSI keys too.
TermKey* openTermKey(int fd, int flags);

// Keys read from a stream that is not a terminal, byte by byte. A line feed
// and a carriage return each end a line; a carriage return followed by a
// line feed ends just one.
struct StreamKeys {
    bool afterCarriageReturn = false;
};

std::optional<Key> keyFromStreamByte(StreamKeys& stream, unsigned char byte);

}  // namespace bodeplot
