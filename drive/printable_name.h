#pragma once
// A name (a file's, a directory's) made safe to print in a message, a title
// or a text dump: a name of printable characters stays exactly as it is;
// one that holds a control character (C0, DEL, C1), U+2028 or U+2029, a
// noncharacter, a character of a plane with none assigned (4 to 13) or of
// a private plane (15, 16), or bytes that are no UTF-8 is shown quoted as a
// POSIX shell with $'...' reads it back, in the manner of coreutils'
// messages: 'a'$'\n''b', $'\033''[31m', 'x'$'\377'.
// What comes out holds printable ASCII and the name's printable UTF-8
// characters only, so it can neither move the cursor, nor start an escape
// sequence, nor end a line; the name itself stays as it was for its use.
#include <string>
#include <string_view>

namespace bodeplot {

std::string printableName(std::string_view name);

}  // namespace bodeplot
