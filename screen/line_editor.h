#pragma once
// The one-line editor behind readLineWithPrompt, and the rule that takes the
// item out of an entered line.
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace bodeplot {

// Reads one line typed at the text cursor, with every editing key, until
// Enter; the line end follows it. Ctrl+C or Ctrl+Break ends the run, and so
// does a keyboard that has nothing more to give.
std::string editLine(Console& console);

// The item of an entered line, or nothing when the line must be typed again.
std::optional<std::string> extractItem(std::string_view line);

}  // namespace bodeplot
