#pragma once
// The host file system as the program sees it: one drive, C:, whose root is
// the host's root directory and whose current directory is the process's
// working directory. Names are matched case-insensitively, part by part,
// and the ways an open or a read can fail are told apart as the data file
// needs them; the words the user is shown are the data file's own.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bodeplot {

// The one drive there is.
constexpr char hostDrive = 'C';

// An open host file; closed when the record goes, however the run ends.
struct HostFile {
    HostFile() = default;
    explicit HostFile(int fd) : descriptor(fd) {}
    HostFile(HostFile&& other) noexcept
        : descriptor(other.descriptor), waits(other.waits), wait(other.wait), waitContext(other.waitContext) {
        other.descriptor = -1;
    }
    HostFile& operator=(HostFile&& other) noexcept;
    HostFile(const HostFile&) = delete;
    HostFile& operator=(const HostFile&) = delete;
    ~HostFile();

    int descriptor = -1;
    // No regular file (a pipe, a FIFO, a device), opened without blocking:
    // each read first waits until there is something to read. The wait is
    // `wait`'s where it is set (it may end the run, by throwing), else
    // poll()'s for as long as it takes.
    bool waits = false;
    void (*wait)(int descriptor, void* context) = nullptr;
    void* waitContext = nullptr;
};

void closeHostFile(HostFile& file);

// One part of a completed name. `typed` is the part as the user wrote it,
// `completed` its upper-case form with the period inserted after the eighth
// character. A part taken from the working directory (`hostOwn`) is the
// host's own name and is used exactly as it is.
struct HostNamePart {
    std::string typed;
    std::string completed;
    bool hostOwn = false;
};

// A completed name: its drive and its parts from the root down, with "."
// and ".." already resolved.
struct HostName {
    char drive = hostDrive;
    std::vector<HostNamePart> parts;
};

// The completed name as text, e.g. C:\work\EXAMPLES\LOWPASS.DAT.
std::string completedNameText(const HostName& name);

// The working directory's parts as the host spells them; nothing when the
// host cannot tell (the directory was removed, say).
std::optional<std::vector<std::string>> hostCurrentDirectory();

// The conditions of the file system that a refused open or a failed read
// is sorted into.
enum class HostFailure {
    none,
    missingDirectory,  // a directory on the way is not there, or is no directory
    lockConflict,      // another process holds the file locked
    otherRefusal,      // access refused, or the name is no regular file
    otherFailure,      // anything else: the file is not there, say
};

struct HostOpenResult {
    HostFile file;
    HostFailure failure = HostFailure::none;
};

// Opens a completed name of drive C: for reading.
HostOpenResult openHostFile(const HostName& name);

// Opens a path as the host names it, relative to the working directory,
// without the drive's rules: for a name given on the command line. A FIFO
// is opened at once, without waiting for its writer (the reads wait). With
// `regularOnly` (a file found in a directory) anything but a regular file is
// refused (otherRefusal) without being opened.
HostOpenResult openHostPath(const std::string& path, bool regularOnly = false);

// Whether `path` names a regular file, a link to one included.
bool isRegularHostFile(const std::string& path);

// Reads an open descriptor (standard input) as a data file, through a copy
// of its own, so that closing the file leaves the descriptor open; from the
// descriptor's start with `fromStart`, else from where it stands.
HostOpenResult openHostDescriptor(int descriptor, bool fromStart = false);

// The condition an errno from opening or from reading a file stands for.
HostFailure openFailureOf(int error);
HostFailure readFailureOf(int error);

// Reads up to `size` bytes. Returns how many were read, 0 at the end of the
// file, or -1 with `failure` set.
std::ptrdiff_t readHostFile(HostFile& file, unsigned char* buffer, std::size_t size, HostFailure& failure);

}  // namespace bodeplot
