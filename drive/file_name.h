#pragma once
// The drive's naming rules: the file name typed at the prompt, completed
// and checked before the file is opened (drive, current directory, upper
// case, the period after the eighth character, "." and ".."), and the same
// completion of one part, by which a directory's entries are matched.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drive/host_files.h"

namespace bodeplot {

// A part completed by the drive's rules: letters a to z in upper case, and
// a period ahead of the ninth character when more than eight characters
// stand before any period.
std::string completeNamePart(std::string_view part);

// Completes `typed` against the current directory of drive C: (its parts as
// the host spells them; nothing when the host cannot tell, and a relative
// name then fails with "Path not found"). Fails with "Bad file name or
// number", "Device unavailable" or "Bad file name"; a name on another
// drive is only refused when it is opened.
HostName completeFileName(std::string_view typed, const std::optional<std::vector<std::string>>& currentDirectory);

}  // namespace bodeplot
