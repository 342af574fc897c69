#include "platform/terminal/terminal_capability.h"

// term.h names every capability as a macro: kept to this file.
#include <term.h>

#include <string_view>

namespace bodeplot {

bool addressesCursor(const char* term) {
    if (term == nullptr || *term == '\0') return true;
    if (std::string_view(term) == "dumb") return false;
    // The entry alone is read: setupterm writes nothing with an error
    // pointer, and the terminal is not touched.
    int found = 0;
    if (setupterm(term, -1, &found) != 0) return found != 1;
    const char* cup = tigetstr("cup");
    const bool addresses = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    return addresses;
}

}  // namespace bodeplot
