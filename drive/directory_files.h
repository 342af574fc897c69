#pragma once
// A directory named as a data file stands for the files directly in it:
// the rule the command line and a file dropped on a display both go by.
#include <string>
#include <vector>

namespace bodeplot {

// One file to read: named, or `listed` in a directory named. A listed one
// is read only when it is a regular file (or a link to one): a FIFO, a
// device or a socket there is reported in its turn and never opened.
struct DataFilePath {
    std::string path;
    bool listed = false;
    bool operator==(const DataFilePath&) const = default;
};

// `paths` with every directory among them replaced by the files directly
// in it (everything there but directories, a link counting as what it
// points at), in the byte order of their names, each as the directory's
// path and the name. "-" stays as it is. A directory that cannot be listed
// stays as it is too, so that its run reports it in its turn;
// `emptyDirectories` gets those that hold no file.
std::vector<DataFilePath> dataFilesOf(const std::vector<std::string>& paths,
                                      std::vector<std::string>& emptyDirectories);

// The paths alone.
std::vector<std::string> pathsOf(const std::vector<DataFilePath>& files);

}  // namespace bodeplot
