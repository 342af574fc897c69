#pragma once
// Where an export writes its pictures: each data file's picture name, and
// the targets of `-o`, refused when they would clash or replace a data file.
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

// The picture's name in a directory: the file's last part without its
// last extension, and ".png" ("b.measure.dat" gives "b.measure.png").
std::string pictureName(const std::string& file);

}  // namespace bodeplot
