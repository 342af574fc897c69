#pragma once
// The keys of a headless run, written as one string with escapes:
//   \r Enter  \e Esc  \b Backspace  \t Tab  \\ backslash  \xHH the character HH
//   \{NAME} a special key: Left Right Up Down Home End Ins Del PgUp PgDn
//           CtrlLeft CtrlRight CtrlEnd F1..F10, or Break (Ctrl+C / Ctrl+Break)
// Every other character stands for itself.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key.h"

namespace bodeplot {

// The keys, or nothing with `error` saying what is malformed.
std::optional<std::vector<Key>> parseKeyScript(std::string_view script, std::string& error);

}  // namespace bodeplot
