#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bodeplot {

namespace {

bool writeAll(int fd, const unsigned char* bytes, std::size_t size, std::string& reason) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            reason = std::strerror(errno);
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool writeInto(const std::string& path, const unsigned char* bytes, std::size_t size, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    bool written = writeAll(fd, bytes, size, reason);
    if (::close(fd) != 0 && written) {
        reason = std::strerror(errno);
        written = false;
    }
    return written;
}

struct FreeDeleter {
    void operator()(char* p) const { std::free(p); }
};

bool replaceWhole(std::string path, const unsigned char* bytes, std::size_t size, mode_t mode, std::string& reason) {
    // A symbolic link stays a link: the file it names is replaced.
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        const std::unique_ptr<char, FreeDeleter> target(::realpath(path.c_str(), nullptr));
        if (target) path = target.get();
    }
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temporary = directory + "." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    // Blocks had ahead of the write: a file system that would otherwise
    // allocate them late (ext4) then has none to allocate when the rename
    // replaces a file, a few tens of microseconds. Where it is not
    // supported the write allocates them as usual.
    if (size > 0) ::fallocate(fd, 0, 0, static_cast<off_t>(size));
    bool written = writeAll(fd, bytes, size, reason);
    if (written && ::fchmod(fd, mode) != 0) {
        reason = std::strerror(errno);
        written = false;
    }
    if (::close(fd) != 0 && written) {
        reason = std::strerror(errno);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        written = false;
    }
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace

bool writeWholeFile(const std::string& path, const unsigned char* bytes, std::size_t size, mode_t newFileMode,
                    std::string& reason) {
    if (path == "-") return writeAll(STDOUT_FILENO, bytes, size, reason);
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            reason = std::strerror(EISDIR);
            return false;
        }
        if (!S_ISREG(status.st_mode)) return writeInto(path, bytes, size, reason);
        newFileMode = status.st_mode & 07777;
    } else if (!path.empty() && path.back() == '/') {
        reason = std::strerror(errno);  // names a directory that is not there
        return false;
    }
    return replaceWhole(path, bytes, size, newFileMode, reason);
}

mode_t newFileModeOfUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace bodeplot
