#pragma once
// The data files a command line names: each FILE as it is, each directory
// as the files directly in it.
#include <string>
#include <vector>

namespace bodeplot {

// `arguments` with every directory among them replaced by the files
// directly in it (everything there but directories), in the byte order of
// their names, each as the directory's path and the name. "-" stays as it
// is. A directory that cannot be listed stays as it is too, so that its
// run reports it in its turn; `emptyDirectories` gets those that hold no
// file.
std::vector<std::string> dataFilesOf(const std::vector<std::string>& arguments,
                                     std::vector<std::string>& emptyDirectories);

// A copy of all that `descriptor` (standard input) gives, in an anonymous
// file of its own, for a run of several files that may come back to it:
// its descriptor, or -1 when it cannot be made (the descriptor is then
// read as it is, once).
int keepWhole(int descriptor);

}  // namespace bodeplot
