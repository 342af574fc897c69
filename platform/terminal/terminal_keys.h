#pragma once
// Keys from a terminal in the form the program knows: characters, and the
// PC scan codes of the cursor and function keys.
#include <termkey.h>

#include <optional>

#include "screen/key.h"

namespace bodeplot {

// One key as libtermkey decoded it. Nothing for a key the program has no
// use for (mouse reports, F11 and up, characters beyond code 255).
// Ctrl+C is the break key; Backspace (BS or DEL from the terminal) is 8,
// Enter 13, Tab 9, Esc 27; a character from 128 to 255 keeps its code.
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
