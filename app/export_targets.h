#pragma once
// Where an export writes its pictures: each data file's picture name, and
// the targets of `-o`, refused when they would clash or replace a data file.
// A picture in a directory is named by pictureName (platform/kit/picture_name.h).
#include <optional>
#include <string>
#include <vector>

namespace bodeplot {

// Where each file's picture goes for `-o output`: in the directory when
// `output` is one (PATH/NAME.png), else `output` itself for the one file.
// Nothing, with `error` set, for a usage error: several files without a
// directory, standard input into a directory, two files on one picture.
std::optional<std::vector<std::string>> pictureTargets(const std::string& output,
                                                       const std::vector<std::string>& files, std::string& error);

}  // namespace bodeplot
