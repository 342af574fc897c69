/*
 * Opens no display: every call sets whyNot and returns null.
 */
#include "platform/terminal_display.h"

namespace bodeplot {

std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot) {
    whyNot = "the terminal display is not built yet";
    return nullptr;
}

}  // namespace bodeplot
