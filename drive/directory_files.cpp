#include "drive/directory_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace bodeplot {

namespace {

bool isDirectory(const std::string& path) {
    std::error_code error;
    return path != "-" && !path.empty() && std::filesystem::is_directory(path, error);
}

// The names directly in `directory` but those of directories, sorted by
// their bytes; false when it cannot be listed.
bool namesIn(const std::string& directory, std::vector<std::string>& names) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code typeError;
        // A link is what it points at; a broken one is a file to report.
        if (entry->is_directory(typeError)) continue;
        names.push_back(entry->path().filename().string());
    }
    if (error) return false;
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
