#include "platform/whole_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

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

// The most links followed from one name, as the system's own limit goes.
constexpr int mostLinks = 40;

// The name a chain of symbolic links ends at: the file to write. A link
// that names nothing (dangling) ends at the name it holds, which is then
// made, as a shell's redirection makes it. False with ELOOP's words for a
// chain that does not end.
bool followLinks(std::string& path, std::string& reason) {
    for (int hop = 0; hop < mostLinks; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            reason = std::strerror(errno);
            return false;
        }
        target.resize(static_cast<std::size_t>(length));
        if (target.empty() || target.front() != '/') {
            const std::size_t slash = path.find_last_of('/');
            if (slash != std::string::npos) target = path.substr(0, slash + 1) + target;
        }
        path = target;
    }
    reason = std::strerror(ELOOP);
    return false;
}

// The temporary names of pictures being written, for the signal handlers
// to remove: fixed storage, since a handler can reach nothing else.
constexpr int temporarySlots = 256;
enum : int { slotFree, slotTaken, slotShown };
struct TemporaryName {
    std::atomic<int> state{slotFree};
    char path[PATH_MAX]{};
};
TemporaryName temporaries[temporarySlots];
std::once_flag handlersInstalled;
constexpr std::array<int, 3> cleanedUpSignals{SIGINT, SIGTERM, SIGHUP};
struct sigaction previousActions[cleanedUpSignals.size()];

// Removes every temporary file there is, then dies by the signal as it
// would have without this handler.
void onInterrupt(int signalNumber) {
    for (TemporaryName& slot : temporaries) {
        if (slot.state.load(std::memory_order_acquire) == slotShown) ::unlink(slot.path);
    }
    for (std::size_t i = 0; i < cleanedUpSignals.size(); ++i) {
        if (cleanedUpSignals[i] == signalNumber) sigaction(signalNumber, &previousActions[i], nullptr);
    }
    raise(signalNumber);
}

void installInterruptHandlers() {
    for (std::size_t i = 0; i < cleanedUpSignals.size(); ++i) {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (const int number : cleanedUpSignals) sigaddset(&action.sa_mask, number);
        if (sigaction(cleanedUpSignals[i], nullptr, &previousActions[i]) != 0) continue;
        // Ignored stays ignored; a handler of the program's own is left alone.
        if (previousActions[i].sa_handler != SIG_DFL) continue;
        sigaction(cleanedUpSignals[i], &action, nullptr);
    }
}

// SIGINT, SIGTERM and SIGHUP wait while one lives: between making a
// temporary name and holding it for the handlers, nothing may end the
// process.
class HeldInterrupts {
public:
    HeldInterrupts() {
        sigset_t held;
        sigemptyset(&held);
        for (const int number : cleanedUpSignals) sigaddset(&held, number);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~HeldInterrupts() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldInterrupts(const HeldInterrupts&) = delete;
    HeldInterrupts& operator=(const HeldInterrupts&) = delete;

private:
    sigset_t previous_;
};

// A temporary file's name, held for the signal handlers while it lives.
class HeldTemporaryName {
public:
    HeldTemporaryName() { std::call_once(handlersInstalled, installInterruptHandlers); }
    ~HeldTemporaryName() { release(); }
    HeldTemporaryName(const HeldTemporaryName&) = delete;
    HeldTemporaryName& operator=(const HeldTemporaryName&) = delete;

    // The file of `path` exists now (call with HeldInterrupts).
    void hold(const std::string& path) {
        if (path.size() >= PATH_MAX) return;
        for (TemporaryName& slot : temporaries) {
            int expected = slotFree;
            if (!slot.state.compare_exchange_strong(expected, slotTaken)) continue;
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.state.store(slotShown, std::memory_order_release);
            slot_ = &slot;
            return;
        }
    }
    // The name is gone (renamed or removed).
    void release() {
        if (slot_ != nullptr) slot_->state.store(slotFree, std::memory_order_release);
        slot_ = nullptr;
    }

private:
    TemporaryName* slot_ = nullptr;
};

// An unnamed file in `directory` (O_TMPFILE): nothing is left of it
// whatever ends the process, even SIGKILL, until it is linked in. -1 where
// the file system has no such files.
int openUnnamed(const std::string& directory) {
    const std::string where = directory.empty() ? "." : directory;
    return ::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

bool finishWriting(int fd, const unsigned char* bytes, std::size_t size, mode_t mode, std::string& reason) {
    // Blocks had ahead of the write: a file system that would otherwise
    // allocate them late (ext4) then has none to allocate when the rename
    // replaces a file, a few tens of microseconds. Where it is not
    // supported the write allocates them as usual.
    if (size > 0) ::fallocate(fd, 0, 0, static_cast<off_t>(size));
    if (!writeAll(fd, bytes, size, reason)) return false;
    if (::fchmod(fd, mode) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool replaceWhole(std::string path, const unsigned char* bytes, std::size_t size, mode_t mode, std::string& reason) {
    // A symbolic link stays a link: the file it names is written, made
    // where it is not there yet.
    if (!followLinks(path, reason)) return false;
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    const int unnamed = openUnnamed(directory);
    if (unnamed >= 0) {
        bool written = finishWriting(unnamed, bytes, size, mode, reason);
        const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
        if (written) {
            // A new file takes its name at once, whole; one that is there is
            // replaced by a rename from a name that lives a moment only.
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno != EEXIST) {
                    reason = std::strerror(errno);
                    written = false;
                } else {
                    written = false;
                    reason = std::strerror(EEXIST);
                    HeldTemporaryName held;
                    for (int attempt = 0; attempt < 100; ++attempt) {
                        const std::string temporary = directory + "." + name + "." + std::to_string(::getpid()) +
                                                      "." + std::to_string(attempt) + ".tmp";
                        int linked;
                        {
                            const HeldInterrupts block;
                            linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
                            if (linked == 0) held.hold(temporary);
                        }
                        if (linked != 0) {
                            reason = std::strerror(errno);
                            if (errno == EEXIST) continue;
                            break;
                        }
                        written = ::rename(temporary.c_str(), path.c_str()) == 0;
                        if (!written) {
                            reason = std::strerror(errno);
                            ::unlink(temporary.c_str());
                        }
                        held.release();
                        break;
                    }
                }
            }
        }
        if (::close(unnamed) != 0 && written) {
            reason = std::strerror(errno);
            written = false;
        }
        return written;
    }

    // No unnamed files here: a named temporary beside the target, removed
    // on failure and by SIGINT, SIGTERM and SIGHUP.
    std::string temporary = directory + "." + name + ".XXXXXX";
    HeldTemporaryName held;
    int fd;
    {
        const HeldInterrupts block;
        fd = ::mkstemp(temporary.data());
        if (fd >= 0) held.hold(temporary);
    }
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    bool written = finishWriting(fd, bytes, size, mode, reason);
    if (::close(fd) != 0 && written) {
        reason = std::strerror(errno);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        written = false;
    }
    if (!written) ::unlink(temporary.c_str());
    held.release();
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
