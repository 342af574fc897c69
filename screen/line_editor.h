#pragma once
// The prompt for one line, the one-line editor behind it, and the rule that
// takes the item out of an entered line.
#include <optional>
#include <string>
#include <string_view>

#include "screen/console.h"

namespace bodeplot {

// Writes the prompt and "? ", reads one edited line and returns its item;
// an entry that holds more than one item is answered with "Redo from start"
// and asked for again.
std::string readLineWithPrompt(Console& console, std::string_view prompt);

// Writes the prompt and "? " as readLineWithPrompt does, then `answer` as if
// it had been typed and entered: for a name given on the command line.
void showAnsweredPrompt(Console& console, std::string_view prompt, std::string_view answer);

// Reads one line typed at the text cursor, with every editing key, until
// Enter; the line end follows it. Ctrl+C or Ctrl+Break ends the run, and so
// does a keyboard that has nothing more to give.
std::string editLine(Console& console);

// Whether the line editor has a use for `key` (a front end that shares its
// keys with others takes only these): every character it types, Enter,
// Backspace, Tab, Esc, Ctrl+C and Break, and the editing keys Left, Right,
// Home, End, Ctrl+Left, Ctrl+Right, Ctrl+End, Ins and Del.
bool lineEditorTakesKey(const Key& key);

// The item of an entered line, or nothing when the line must be typed again.
std::optional<std::string> extractItem(std::string_view line);

}  // namespace bodeplot
