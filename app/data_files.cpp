#include "app/data_files.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

std::vector<std::string> dataFilesOf(const std::vector<std::string>& arguments,
                                     std::vector<std::string>& emptyDirectories) {
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        std::vector<std::string> names;
        if (!isDirectory(argument) || !namesIn(argument, names)) {
            files.push_back(argument);
            continue;
        }
        if (names.empty()) emptyDirectories.push_back(argument);
        const std::string prefix = argument.back() == '/' ? argument : argument + "/";
        for (const std::string& name : names) files.push_back(prefix + name);
    }
    return files;
}

int keepWhole(int descriptor) {
    const int copy = memfd_create("bodeplot standard input", MFD_CLOEXEC);
    if (copy < 0) return -1;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        if (got == 0) return copy;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(copy, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) {
                ::close(copy);
                return -1;
            }
            done += put;
        }
    }
    ::close(copy);
    return -1;
}

}  // namespace bodeplot
