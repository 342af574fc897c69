#pragma once
// Writing a file whole or not at all.
#include <sys/types.h>
#include <cstddef>
#include <memory>
#include <string>

namespace bodeplot {

// Writes `size` bytes as the whole content of `path`. "-" is standard
// output. The system follows the links on the way as it does for a
// shell's redirection, refusing those its rules refuse
// (fs.protected_symlinks) with "Permission denied". A path that reaches
// neither a regular file nor a directory (a device, a FIFO, /dev/stdout)
// is written into directly. A regular file, or one to be made, gets a
// temporary file in its directory that is renamed over it once complete,
// so that a reader sees the old file or the new one and a failure leaves
// nothing behind; a link stays a link. A new file gets `newFileMode`, a
// replaced one keeps its mode. False with `reason` (the system's words)
// when it fails.
bool writeWholeFile(const std::string& path, const unsigned char* bytes, std::size_t size, mode_t newFileMode,
                    std::string& reason);

// The mode a new file gets by the process's umask: 0666 less the umask.
// Reads the umask by setting it, so call it before any thread starts.
mode_t newFileModeOfUmask();

// While one lives, SIGINT, SIGTERM and SIGHUP (those not ignored) are
// blocked in the thread that made it and in every thread started from it
// later, and a thread of its own takes them: it removes every temporary
// file there is, and no new one is made, before the process ends by the
// signal. Make it before the threads that write files start. taken() is
// false where the thread could not be had: the signals are then as they
// were, each thread's handler cleaning up for itself.
class EndingSignals {
public:
    EndingSignals();
    ~EndingSignals();
    EndingSignals(const EndingSignals&) = delete;
    EndingSignals& operator=(const EndingSignals&) = delete;
    bool taken() const { return taker_ != nullptr; }

    struct Taker;

private:
    void release();
    std::unique_ptr<Taker> taker_;
};

}  // namespace bodeplot
