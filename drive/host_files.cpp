#include "drive/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "drive/file_name.h"

namespace bodeplot {

namespace {

HostOpenResult refusal(HostFailure failure) { return {HostFile{}, failure}; }

std::string joinPath(const std::string& directory, const std::string& entry) {
    return directory == "/" ? "/" + entry : directory + "/" + entry;
}

enum class Lookup { found, missing, refused };

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

// The entry of `directory` that a typed part names. An entry spelled exactly
// as typed wins; otherwise any entry whose completed name equals the part's,
// the first in byte order when several do, so that the choice does not
// depend on the order in which the host lists a directory.
Lookup findEntry(const std::string& directory, const HostNamePart& part, std::string& entry) {
    struct stat status {};
    if (::stat(joinPath(directory, part.typed).c_str(), &status) == 0) {
        entry = part.typed;
        return Lookup::found;
    }
    if (errno == EACCES) return Lookup::refused;
    const std::unique_ptr<DIR, DirectoryCloser> listing(opendir(directory.c_str()));
    if (!listing) return errno == EACCES ? Lookup::refused : Lookup::missing;
    bool found = false;
    while (const dirent* item = readdir(listing.get())) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        if (completeNamePart(name) != part.completed) continue;
        if (!found || name < entry) entry = name;
        found = true;
    }
    return found ? Lookup::found : Lookup::missing;
}

// Another process holds a write lock on the file, by fcntl or by flock:
// reading it now could see a half-written file.
bool lockedByAnotherProcess(int fd) {
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 0;
    if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK) return true;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) return errno == EWOULDBLOCK;
    flock(fd, LOCK_UN);
    return false;
}

}  // namespace

HostFile& HostFile::operator=(HostFile&& other) noexcept {
    if (this != &other) {
        closeHostFile(*this);
        descriptor = other.descriptor;
        waits = other.waits;
        wait = other.wait;
        waitContext = other.waitContext;
        other.descriptor = -1;
    }
    return *this;
}

HostFile::~HostFile() { closeHostFile(*this); }

void closeHostFile(HostFile& file) {
    if (file.descriptor >= 0) ::close(file.descriptor);
    file.descriptor = -1;
}

std::string completedNameText(const HostName& name) {
    std::string text{name.drive, ':', '\\'};
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
        if (i > 0) text += '\\';
        text += name.parts[i].completed;
    }
    return text;
}

std::optional<std::vector<std::string>> hostCurrentDirectory() {
    std::string buffer(256, '\0');
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    if (buffer.empty() || buffer[0] != '/') return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start < buffer.size()) {
        std::size_t end = buffer.find('/', start);
        if (end == std::string::npos) end = buffer.size();
        if (end > start) parts.push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

HostFailure openFailureOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY: return HostFailure::otherRefusal;
        case EWOULDBLOCK:  // a lease or mandatory lock held by another process
            return HostFailure::lockConflict;
        case ENOTDIR: return HostFailure::missingDirectory;
        default: return HostFailure::otherFailure;
    }
}

HostFailure readFailureOf(int error) {
    return error == EWOULDBLOCK ? HostFailure::lockConflict : HostFailure::otherRefusal;
}

HostOpenResult openHostFile(const HostName& name) {
    std::string path = "/";
    for (std::size_t i = 0; i < name.parts.size(); ++i) {
        const HostNamePart& part = name.parts[i];
        const bool last = i + 1 == name.parts.size();
        std::string entry = part.typed;
        if (!part.hostOwn) {
            switch (findEntry(path, part, entry)) {
                case Lookup::found: break;
                case Lookup::missing: return refusal(last ? HostFailure::otherFailure : HostFailure::missingDirectory);
                case Lookup::refused: return refusal(HostFailure::otherRefusal);
            }
        }
        path = joinPath(path, entry);
        if (last) break;
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return refusal(errno == EACCES ? HostFailure::otherRefusal : HostFailure::missingDirectory);
        if (!S_ISDIR(status.st_mode)) return refusal(HostFailure::missingDirectory);
    }

    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    HostFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.descriptor < 0) return refusal(openFailureOf(errno));
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0) return refusal(HostFailure::otherRefusal);
    // Directories, devices, FIFOs and sockets are not data files: reading
    // one could fail at once or never end.
    if (!S_ISREG(status.st_mode)) return refusal(HostFailure::otherRefusal);
    if (lockedByAnotherProcess(file.descriptor)) return refusal(HostFailure::lockConflict);
    const int flags = fcntl(file.descriptor, F_GETFL);
    if (flags >= 0) fcntl(file.descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return {std::move(file), {}};
}

bool isRegularHostFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

HostOpenResult openHostPath(const std::string& path, bool regularOnly) {
    // A FIFO (a process substitution, say) is opened without waiting for
    // its writer, so that the wait for it can be a wait for keys too; the
    // reads wait instead. Found in a directory, only a regular file is
    // opened at all: a device's open alone may do something.
    struct stat before {};
    if (regularOnly && ::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
        return refusal(HostFailure::otherRefusal);
    }
    HostFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.descriptor < 0) {
        const int error = errno;
        if (error != ENOENT) return refusal(openFailureOf(error));
        // Told apart as for a drive name: a missing directory on the way,
        // or a missing file in a directory that is there.
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos) return refusal(HostFailure::otherFailure);
        struct stat status {};
        const std::string directory = slash == 0 ? "/" : path.substr(0, slash);
        const bool there = ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        return refusal(there ? HostFailure::otherFailure : HostFailure::missingDirectory);
    }
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0 || S_ISDIR(status.st_mode)) return refusal(HostFailure::otherRefusal);
    if (regularOnly && !S_ISREG(status.st_mode)) return refusal(HostFailure::otherRefusal);
    if (S_ISREG(status.st_mode)) {
        // A regular file reads as it always does: blocking.
        const int flags = fcntl(file.descriptor, F_GETFL);
        if (flags >= 0) fcntl(file.descriptor, F_SETFL, flags & ~O_NONBLOCK);
        if (lockedByAnotherProcess(file.descriptor)) return refusal(HostFailure::lockConflict);
    } else {
        file.waits = true;
    }
    return {std::move(file), {}};
}

HostOpenResult openHostDescriptor(int descriptor, bool fromStart) {
    HostFile file(fcntl(descriptor, F_DUPFD_CLOEXEC, 0));
    if (file.descriptor < 0) return refusal(HostFailure::otherFailure);
    struct stat status {};
    if (::fstat(file.descriptor, &status) != 0 || S_ISDIR(status.st_mode)) return refusal(HostFailure::otherRefusal);
    if (fromStart && ::lseek(file.descriptor, 0, SEEK_SET) != 0) return refusal(HostFailure::otherFailure);
    return {std::move(file), {}};
}

std::ptrdiff_t readHostFile(HostFile& file, unsigned char* buffer, std::size_t size, HostFailure& failure) {
    for (;;) {
        if (file.waits) {
            // Read only once there is something (or the writer is gone): a
            // FIFO whose writer has not come yet would read as ended.
            if (file.wait != nullptr) {
                file.wait(file.descriptor, file.waitContext);
            } else {
                pollfd ready{file.descriptor, POLLIN, 0};
                if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                    failure = readFailureOf(errno);
                    return -1;
                }
            }
        }
        const ssize_t count = ::read(file.descriptor, buffer, size);
        if (count >= 0) return count;
        if (errno == EINTR || errno == EAGAIN) continue;
        failure = readFailureOf(errno);
        return -1;
    }
}

}  // namespace bodeplot
