#pragma once
// The display in the user's terminal.
#include <memory>
#include <string>

#include "platform/display.h"

namespace bodeplot {

// Takes over the terminal (or, when standard input is not a terminal, reads
// lines and keys from it). Nothing, with `whyNot` set, when it cannot.
std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot);

}  // namespace bodeplot
