#include "platform/whole_file.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

bool failWith(int error, std::string& reason) {
    reason = std::strerror(error);
    return false;
}

bool closeChecked(int fd, bool written, std::string& reason) {
    if (::close(fd) != 0 && written) return failWith(errno, reason);
    return written;
}

// A device, a FIFO, a terminal: written into, as a shell's redirection
// writes it.
bool writeInto(const std::string& path, const unsigned char* bytes, std::size_t size, std::string& reason) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failWith(errno, reason);
    return closeChecked(fd, writeAll(fd, bytes, size, reason), reason);
}

// ---- Temporary names, removed by SIGINT, SIGTERM and SIGHUP ----

// The temporary names of files being written, for the signal handlers (or
// the thread that takes the signals) to remove: fixed storage, since a
// handler can reach nothing else. Each is a name in a directory held open.
constexpr int temporarySlots = 256;
enum : int { slotFree, slotTaken, slotShown };
struct TemporaryName {
    std::atomic<int> state{slotFree};
    int directory = -1;
    char name[NAME_MAX + 1]{};
};
TemporaryName temporaries[temporarySlots];
// Held while a temporary name is made or given up, and by the thread that
// takes the signals from the moment it cleans up until the process ends.
std::mutex temporariesLock;
std::once_flag handlersInstalled;
constexpr std::array<int, 3> cleanedUpSignals{SIGINT, SIGTERM, SIGHUP};

void removeTemporaries() {
    for (TemporaryName& slot : temporaries) {
        if (slot.state.load(std::memory_order_acquire) == slotShown) ::unlinkat(slot.directory, slot.name, 0);
    }
}

// Ends the process by `signalNumber` as it would have ended without this
// program's handling of it.
[[noreturn]] void dieBy(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signalNumber, &action, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    _exit(128 + signalNumber);
}

// Removes every temporary file there is, then dies by the signal.
void onInterrupt(int signalNumber) {
    removeTemporaries();
    dieBy(signalNumber);
}

bool takenByThisProgram(int number) {
    struct sigaction current {};
    if (sigaction(number, nullptr, &current) != 0) return false;
    return current.sa_handler == SIG_DFL || current.sa_handler == onInterrupt;
}

void installInterruptHandlers() {
    for (const int number : cleanedUpSignals) {
        // Ignored stays ignored; a handler of the program's own is left alone.
        if (!takenByThisProgram(number)) continue;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        for (const int each : cleanedUpSignals) sigaddset(&action.sa_mask, each);
        sigaction(number, &action, nullptr);
    }
}

// While one lives, no temporary name is made or given up by another
// thread, and no handler runs in this one: between making a name and
// holding it, and between renaming it and letting it go, nothing may end
// the process.
class TemporariesHeld {
public:
    TemporariesHeld() : guard_(temporariesLock) {
        sigset_t held;
        sigemptyset(&held);
        for (const int number : cleanedUpSignals) sigaddset(&held, number);
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~TemporariesHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    TemporariesHeld(const TemporariesHeld&) = delete;
    TemporariesHeld& operator=(const TemporariesHeld&) = delete;

private:
    std::lock_guard<std::mutex> guard_;
    sigset_t previous_;
};

// A temporary file's name, held for the cleaning up while it lives.
class HeldTemporaryName {
public:
    HeldTemporaryName() { std::call_once(handlersInstalled, installInterruptHandlers); }
    ~HeldTemporaryName() { release(); }
    HeldTemporaryName(const HeldTemporaryName&) = delete;
    HeldTemporaryName& operator=(const HeldTemporaryName&) = delete;

    // The file `name` in `directory` exists now (call with TemporariesHeld).
    void hold(int directory, const std::string& name) {
        if (name.size() > NAME_MAX) return;
        for (TemporaryName& slot : temporaries) {
            int expected = slotFree;
            if (!slot.state.compare_exchange_strong(expected, slotTaken)) continue;
            slot.directory = directory;
            std::memcpy(slot.name, name.c_str(), name.size() + 1);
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

// ---- Where a file is written ----

// The directory that holds the file to write, open for the *at calls, and
// the file's name in it. Owns the descriptor.
struct Destination {
    Destination() = default;
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    ~Destination() {
        if (directory >= 0) ::close(directory);
    }
    int directory = -1;
    std::string name;
    mode_t mode = 0;
    // Made empty through a link that named nothing: removed if the writing fails.
    bool madeEmpty = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// `path` as its directory and the name in it.
bool openDestination(const std::string& path, Destination& destination, std::string& reason) {
    const std::size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string(".")
                                  : slash == 0               ? std::string("/")
                                                             : path.substr(0, slash);
    destination.name = slash == std::string::npos ? path : path.substr(slash + 1);
    destination.directory = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (destination.directory < 0) return failWith(errno, reason);
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The name of the file `reached` (opened as `status`) in the directory
// that holds it, found by the name the system gives the open file and
// checked to be that file still.
bool destinationOfReached(int reached, const struct stat& status, Destination& destination, std::string& reason) {
    const std::string self = "/proc/self/fd/" + std::to_string(reached);
    std::string where(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(self.c_str(), where.data(), where.size());
    if (length < 0) return failWith(errno, reason);
    if (static_cast<std::size_t>(length) >= where.size()) return failWith(ENAMETOOLONG, reason);
    where.resize(static_cast<std::size_t>(length));
    if (where.empty() || where.front() != '/') return failWith(ENOENT, reason);
    if (!openDestination(where, destination, reason)) return false;
    struct stat named {};
    if (fstatat(destination.directory, destination.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return failWith(errno, reason);
    }
    if (!sameFile(named, status)) return failWith(ENOENT, reason);  // moved while it was reached
    return true;
}

bool isLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A link that names nothing: the file is made through it as a shell's
// redirection makes it, the system following the link by its own rules.
bool makeThroughLink(const std::string& path, Destination& destination, mode_t mode, std::string& reason) {
    const int made = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, mode);
    if (made < 0) return failWith(errno, reason);
    struct stat status {};
    bool found = fstat(made, &status) == 0 || failWith(errno, reason);
    found = found && destinationOfReached(made, status, destination, reason);
    ::close(made);
    destination.madeEmpty = true;
    destination.device = status.st_dev;
    destination.inode = status.st_ino;
    destination.mode = mode;
    return found;
}

// Takes back a file made empty through a link, unless it is another now.
void removeMadeEmpty(const Destination& destination) {
    struct stat status {};
    if (!destination.madeEmpty || destination.directory < 0 ||
        fstatat(destination.directory, destination.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return;
    }
    if (status.st_dev == destination.device && status.st_ino == destination.inode && status.st_size == 0) {
        ::unlinkat(destination.directory, destination.name.c_str(), 0);
    }
}

// ---- Writing whole ----

void reserveBlocks(int fd, std::size_t size) {
    // Blocks had ahead of the write: a file system that would otherwise
    // allocate them late (ext4) then has none to allocate when the rename
    // replaces a file, a few tens of microseconds. Where it is not
    // supported the write allocates them as usual.
    if (size > 0) ::fallocate(fd, 0, 0, static_cast<off_t>(size));
}

bool finishWriting(int fd, const unsigned char* bytes, std::size_t size, mode_t mode, std::string& reason) {
    reserveBlocks(fd, size);
    if (!writeAll(fd, bytes, size, reason)) return false;
    if (::fchmod(fd, mode) != 0) return failWith(errno, reason);
    return true;
}

// A temporary name beside the file, short enough for any name: a dot, the
// start of the file's name, a random part.
std::string temporaryName(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    unsigned random = 0;
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) random = 0;
    random ^= static_cast<unsigned>(::getpid()) * 2654435761u + counter.fetch_add(1);
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 6; ++i, random /= 36) suffix += digits[random % 36];
    return "." + name.substr(0, 200) + "." + suffix + ".tmp";
}

// How many temporary names are tried before the directory is given up.
constexpr int temporaryAttempts = 100;

// Renames the temporary `held` over the file and lets it go.
bool renameHeld(const Destination& destination, const std::string& temporary, HeldTemporaryName& held,
                std::string& reason) {
    const TemporariesHeld block;
    const bool renamed =
        ::renameat(destination.directory, temporary.c_str(), destination.directory, destination.name.c_str()) == 0;
    if (!renamed) {
        reason = std::strerror(errno);
        ::unlinkat(destination.directory, temporary.c_str(), 0);
    }
    held.release();
    return renamed;
}

// The unnamed file `self` (/proc/self/fd/N) given a temporary name of its
// own, then renamed over the file that is there.
bool replaceByLink(const Destination& destination, const std::string& self, std::string& reason) {
    HeldTemporaryName held;
    for (int attempt = 0; attempt < temporaryAttempts; ++attempt) {
        const std::string temporary = temporaryName(destination.name);
        int linked;
        {
            const TemporariesHeld block;
            linked = ::linkat(AT_FDCWD, self.c_str(), destination.directory, temporary.c_str(), AT_SYMLINK_FOLLOW);
            if (linked == 0) held.hold(destination.directory, temporary);
        }
        if (linked == 0) return renameHeld(destination, temporary, held, reason);
        reason = std::strerror(errno);
        if (errno != EEXIST) return false;
    }
    return false;
}

// An unnamed file in the directory (O_TMPFILE): nothing is left of it
// whatever ends the process, even SIGKILL, until it is linked in. A new
// file takes its name at once, whole; one that is there is replaced by a
// rename from a name that lives a moment only. -1 where the file system
// has no such files.
int writeUnnamed(const Destination& destination, const unsigned char* bytes, std::size_t size, bool& written,
                 std::string& reason) {
    const int unnamed = ::openat(destination.directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (unnamed < 0) return -1;
    written = finishWriting(unnamed, bytes, size, destination.mode, reason);
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    if (written && !destination.madeEmpty &&
        ::linkat(AT_FDCWD, self.c_str(), destination.directory, destination.name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return unnamed;
    }
    if (written && !destination.madeEmpty && errno != EEXIST) {
        written = failWith(errno, reason);
    } else if (written) {
        written = replaceByLink(destination, self, reason);
    }
    return unnamed;
}

// No unnamed files here: a named temporary beside the file, removed on
// failure and by SIGINT, SIGTERM and SIGHUP.
bool writeNamedTemporary(const Destination& destination, const unsigned char* bytes, std::size_t size,
                         std::string& reason) {
    HeldTemporaryName held;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < temporaryAttempts && fd < 0; ++attempt) {
        temporary = temporaryName(destination.name);
        const TemporariesHeld block;
        fd = ::openat(destination.directory, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            held.hold(destination.directory, temporary);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) return failWith(errno, reason);
    const bool written = closeChecked(fd, finishWriting(fd, bytes, size, destination.mode, reason), reason);
    if (written) return renameHeld(destination, temporary, held, reason);
    {
        const TemporariesHeld block;
        ::unlinkat(destination.directory, temporary.c_str(), 0);
        held.release();
    }
    return false;
}

bool writeWholeTo(Destination& destination, const unsigned char* bytes, std::size_t size, std::string& reason) {
    bool written = false;
    const int unnamed = writeUnnamed(destination, bytes, size, written, reason);
    if (unnamed >= 0) {
        written = closeChecked(unnamed, written, reason);
    } else {
        written = writeNamedTemporary(destination, bytes, size, reason);
    }
    if (!written) removeMadeEmpty(destination);
    return written;
}

enum class Found { destination, device, failure };

// Where `path` is written, the system following any link on the way, so
// that its own rules for links (fs.protected_symlinks) hold as for a
// shell's redirection: a destination, a device or the like to write into,
// or a failure with `reason`.
Found findDestination(const std::string& path, mode_t newFileMode, Destination& destination, std::string& reason) {
    const int reached = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (reached < 0) {
        const int error = errno;
        bool found = false;
        if (error != ENOENT) {
            failWith(error, reason);
        } else if (isLink(path)) {
            found = makeThroughLink(path, destination, newFileMode, reason);
        } else if (!path.empty() && path.back() == '/') {
            failWith(error, reason);  // names a directory that is not there
        } else {
            destination.mode = newFileMode;
            found = openDestination(path, destination, reason);
        }
        return found ? Found::destination : Found::failure;
    }
    struct stat status {
    }, named{};
    Found found = Found::destination;
    if (fstat(reached, &status) != 0) {
        failWith(errno, reason);
        found = Found::failure;
    } else if (S_ISDIR(status.st_mode)) {
        failWith(EISDIR, reason);
        found = Found::failure;
    } else if (!S_ISREG(status.st_mode)) {
        found = Found::device;
    } else {
        destination.mode = status.st_mode & 07777;
        // A link stays a link: the file it names is written.
        const bool direct = ::lstat(path.c_str(), &named) == 0 && sameFile(named, status);
        const bool opened = direct ? openDestination(path, destination, reason)
                                   : destinationOfReached(reached, status, destination, reason);
        if (!opened) found = Found::failure;
    }
    ::close(reached);
    return found;
}

}  // namespace

bool writeWholeFile(const std::string& path, const unsigned char* bytes, std::size_t size, mode_t newFileMode,
                    std::string& reason) {
    if (path == "-") return writeAll(STDOUT_FILENO, bytes, size, reason);
    Destination destination;
    switch (findDestination(path, newFileMode, destination, reason)) {
        case Found::failure: return false;
        case Found::device: return writeInto(path, bytes, size, reason);
        case Found::destination: break;
    }
    return writeWholeTo(destination, bytes, size, reason);
}

mode_t newFileModeOfUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// ---- The thread that takes the ending signals ----

struct EndingSignals::Taker {
    sigset_t taken;
    sigset_t previous;
    int signals = -1;  // signalfd
    int stop = -1;     // eventfd
    pthread_t thread{};
};

namespace {

void* takeEndingSignalsLoop(void* argument) {
    const auto* taker = static_cast<const EndingSignals::Taker*>(argument);
    for (;;) {
        pollfd waited[2] = {{taker->signals, POLLIN, 0}, {taker->stop, POLLIN, 0}};
        if (poll(waited, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return nullptr;
        }
        if ((waited[1].revents & POLLIN) != 0) return nullptr;
        signalfd_siginfo information{};
        if ((waited[0].revents & POLLIN) == 0 ||
            ::read(taker->signals, &information, sizeof information) != static_cast<ssize_t>(sizeof information)) {
            continue;
        }
        // No thread makes or gives up a temporary name from here on.
        temporariesLock.lock();
        removeTemporaries();
        dieBy(static_cast<int>(information.ssi_signo));
    }
}

}  // namespace

EndingSignals::EndingSignals() : taker_(new Taker) {
    Taker& taker = *taker_;
    sigemptyset(&taker.taken);
    for (const int number : cleanedUpSignals) {
        if (takenByThisProgram(number)) sigaddset(&taker.taken, number);
    }
    pthread_sigmask(SIG_BLOCK, &taker.taken, &taker.previous);
    taker.signals = signalfd(-1, &taker.taken, SFD_CLOEXEC);
    taker.stop = eventfd(0, EFD_CLOEXEC);
    pthread_attr_t attributes;
    bool started = false;
    if (taker.signals >= 0 && taker.stop >= 0 && pthread_attr_init(&attributes) == 0) {
        // The thread does little: a small stack, which a tight memory limit still allows.
        pthread_attr_setstacksize(&attributes, PTHREAD_STACK_MIN + 64 * 1024);
        started = pthread_create(&taker.thread, &attributes, takeEndingSignalsLoop, &taker) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        release();
        taker_.reset();
    }
}

void EndingSignals::release() {
    Taker& taker = *taker_;
    if (taker.signals >= 0) ::close(taker.signals);
    if (taker.stop >= 0) ::close(taker.stop);
    // A signal that came meanwhile is handled now, as it would have been.
    pthread_sigmask(SIG_SETMASK, &taker.previous, nullptr);
}

EndingSignals::~EndingSignals() {
    if (!taker_) return;
    const std::uint64_t one = 1;
    while (::write(taker_->stop, &one, sizeof one) < 0 && errno == EINTR) {}
    pthread_join(taker_->thread, nullptr);
    release();
}

}  // namespace bodeplot
