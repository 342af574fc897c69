#pragma once
// Exporting pictures: the plot of each data file written as a PNG, with no
// display and no key, many files at once on every core.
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

// Exports each file to its target, `scale` screen pixels wide and twice that
// high a pixel; reports each failure on stderr as "bodeplot: NAME: MESSAGE"
// in the files' order. The exit status: 0 when every picture was written, 1
// otherwise.
int exportPictures(const std::vector<std::string>& files, const std::vector<std::string>& targets, int scale);

}  // namespace bodeplot
