#include "drive/directory_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace bodeplot {

namespace {

// POSIX rather than std::filesystem: the same answers, and the page's
// WebAssembly stays small.
bool isDirectory(const std::string& path) {
    struct stat status {};
    return path != "-" && !path.empty() && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names directly in `directory` but those of directories, sorted by
// their bytes; false when it cannot be listed.
bool namesIn(const std::string& directory, std::vector<std::string>& names) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(directory.c_str()), ::closedir);
    if (!listing) return false;
    const std::string prefix = directory.back() == '/' ? directory : directory + "/";
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0) return false;
            break;
        }
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // A link is what it points at; a broken one is a file to report.
        if (isDirectory(prefix + name)) continue;
        names.push_back(name);
    }
    // std::string orders by unsigned bytes, as the names' byte order asks.
    std::sort(names.begin(), names.end());
    return true;
}

}  // namespace

std::vector<DataFilePath> dataFilesOf(const std::vector<std::string>& paths,
                                      std::vector<std::string>& emptyDirectories) {
    std::vector<DataFilePath> files;
    for (const std::string& path : paths) {
        std::vector<std::string> names;
        if (!isDirectory(path) || !namesIn(path, names)) {
            files.push_back({path, false});
            continue;
        }
        if (names.empty()) emptyDirectories.push_back(path);
        const std::string prefix = path.back() == '/' ? path : path + "/";
        for (const std::string& name : names) files.push_back({prefix + name, true});
    }
    return files;
}

std::vector<std::string> pathsOf(const std::vector<DataFilePath>& files) {
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const DataFilePath& file : files) paths.push_back(file.path);
    return paths;
}

}  // namespace bodeplot
