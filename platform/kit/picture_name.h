#pragma once
// The name a picture of a plot gets, for every front end that saves or
// exports one: the data file's last part without its last extension, and
// ".png" ("b.measure.dat" gives "b.measure.png"; a leading period starts a
// hidden name, not an extension). "bodeplot.png" where nothing is left.
//
// A path of this system has its parts between '/' (a '\' or ':' is a
// character of the name), and a '/' at its end ends no part. A name typed
// at the prompt is a name by the drive's rules, and its parts are between
// '\' as well, after a drive's colon: "C:\DATA\FILTER.DAT" gives
// "FILTER.png", "c:filter" "filter.png".
#include <string>
#include <string_view>

namespace bodeplot {

std::string pictureName(std::string_view file, bool typed = false);

}  // namespace bodeplot
