/*
 * Judges desktops purely from the two strings passed in, without trying to connect to either.
 */
#include "platform/desktop.h"

namespace bodeplot {

// The null test must come first, as it guards the dereference.
bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

Desktops desktopsNamed(const char* x11Display, const char* waylandDisplay) {
    return Desktops{isSet(x11Display), isSet(waylandDisplay)};
}

bool desktopPresent(const char* x11Display, const char* waylandDisplay) {
    const Desktops desktops = desktopsNamed(x11Display, waylandDisplay);
    return desktops.x11 || desktops.wayland;
}

}  // namespace bodeplot
