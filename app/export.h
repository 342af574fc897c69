#pragma once
// Exporting pictures: the plot of each data file written as a PNG, with no
// display and no key, many files at once on every core. Where the pictures
// go is export_targets.h.
#include <string>
#include <vector>

#include "drive/directory_files.h"

namespace bodeplot {

// Exports each file to its target, `scale` screen pixels wide and twice that
// high a pixel; reports each failure on stderr as "bodeplot: NAME: MESSAGE"
// in the files' order. The exit status: 0 when every picture was written, 1
// otherwise.
// A file found in a directory that is no regular file (a FIFO, a device)
// is reported as "bodeplot: NAME: not a regular file" and never opened.
int exportPictures(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets, int scale);
// Files named, none of them from a directory.
int exportPictures(const std::vector<std::string>& files, const std::vector<std::string>& targets, int scale);

}  // namespace bodeplot
