#pragma once
// Exporting pictures: the plot of each data file written as a PNG, with no
// display and no key, many files at once on every core. Where the pictures
// go is export_targets.h.
#include <sys/types.h>

#include <functional>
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

// What an export does with one file: writes it to `target`, a new file
// with `mode`; "" when written, else the line (ended by LF) that tells what
// failed.
using ExportOne = std::function<std::string(const DataFilePath& file, const std::string& target, mode_t mode)>;

// An output as messages name it: "standard output" for "-".
std::string outputName(const std::string& target);

// The cores this process may run on.
unsigned processorCount();

// Each file exported to its target by `one`, as exportPictures does it:
// on every core (fewer where threads cannot be had), the reports in the
// files' order, the same statuses. Memory that cannot be had ends a file's
// run with "Out of memory".
int exportFiles(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets, const ExportOne& one);

}  // namespace bodeplot
