/*
 * Puts the terminal back into its saved state when the program ends, whether by a normal call, a
 * stopping signal or a crash, and turns window resizes into bytes in a pipe. One process-wide
 * record links it all: arming fills the record and only then installs the handlers, which work
 * from it alone. The normal path and the signal path share one restore routine, and a flag lets it
 * run once per arming. Disarming undoes these steps and permits arming again.
 */
#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace bodeplot {

namespace {

constexpr std::array<int, 4> stoppingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array<int, 5> crashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// 4 stopping and 5 crash signals, plus one slot for SIGWINCH: 10.
constexpr int handledSignalCount = static_cast<int>(stoppingSignals.size() + crashSignals.size()) + 1;

struct HandledSignal {
    int number = 0;
    bool installed = false;
    struct sigaction previous {};
};

// Everything a signal handler needs, in fixed storage prepared before any
// handler is installed; the handlers only read it, apart from `pending`.
struct RestoreRecord {
    bool armed = false;
    volatile sig_atomic_t pending = 0;  // the terminal still waits to be restored
    int outputFd = -1;
    int ttyFd = -1;
    bool haveModes = false;
    termios modes{};
    std::array<char, 512> reset{};
    std::size_t resetLength = 0;
    int resizeRead = -1;
    int resizeWrite = -1;
    std::array<HandledSignal, handledSignalCount> handled{};
};

RestoreRecord restoreRecord;

// Only async-signal-safe calls: write and tcsetattr.
void restoreFromAnywhere() {
    RestoreRecord& r = restoreRecord;
    if (r.pending == 0) return;
    // Cleared before the write, so a second signal arriving in the middle of it does not start the
    // sequence again.
    r.pending = 0;
    const int savedErrno = errno;
    if (r.outputFd >= 0) {
        std::size_t done = 0;
        while (done < r.resetLength) {
            const ssize_t n = write(r.outputFd, r.reset.data() + done, r.resetLength - done);
            if (n > 0) {
                // A short write goes on from where it stopped: if 12 of 20 bytes went out, the
                // next call offers the last 8.
                done += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;  // the terminal is gone or stuck: nothing more to do
            }
        }
    }
    if (r.haveModes) tcsetattr(r.ttyFd, TCSANOW, &r.modes);
    errno = savedErrno;
}

// The handler is installed with SA_RESETHAND, so the signal raised again
// here, pending until the handler returns, takes its default action.
void onEndingSignal(int signalNumber) {
    restoreFromAnywhere();
    raise(signalNumber);
}

void onResize(int) {
    // The interrupted code may be about to read errno from a call of its own.
    const int savedErrno = errno;
    const char notice = 1;
    if (restoreRecord.resizeWrite >= 0) {
        // A full pipe already holds a notice: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t n = write(restoreRecord.resizeWrite, &notice, 1);
    }
    errno = savedErrno;
}

// Asks for the current action before replacing it, so that a signal ignored from the start, as
// SIGHUP is under nohup, can stay ignored. Disarming puts back only slots with `installed` set.
void install(HandledSignal& slot, int number, void (*handler)(int), int flags, bool keepIgnored) {
    slot.number = number;
    slot.installed = false;
    if (sigaction(number, nullptr, &slot.previous) != 0) return;
    if (keepIgnored && slot.previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    slot.installed = sigaction(number, &action, nullptr) == 0;
}

void closeResizePipe() {
    RestoreRecord& r = restoreRecord;
    if (r.resizeRead >= 0) close(r.resizeRead);
    if (r.resizeWrite >= 0) close(r.resizeWrite);
    r.resizeRead = r.resizeWrite = -1;
}

}  // namespace

bool armTerminalRestore(int outputFd, int ttyFd, const termios* saved, std::string_view resetSequence,
                        std::string& whyNot) {
    RestoreRecord& r = restoreRecord;
    if (r.armed) {
        whyNot = "the terminal is taken over already";
        return false;
    }
    if (resetSequence.size() > r.reset.size()) {
        whyNot = "the terminal's reset sequence is too long";
        return false;
    }
    int fds[2];
    // Non-blocking at both ends: the handler's write cannot hang on a full pipe, and
    // takeResizeNotice's reads end once it is empty.
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
        whyNot = std::string("no pipe for resize notices: ") + std::strerror(errno);
        return false;
    }
    r.resizeRead = fds[0];
    r.resizeWrite = fds[1];
    r.outputFd = outputFd;
    r.ttyFd = ttyFd;
    r.haveModes = saved != nullptr;
    if (saved != nullptr) r.modes = *saved;
    std::memcpy(r.reset.data(), resetSequence.data(), resetSequence.size());
    r.resetLength = resetSequence.size();
    r.pending = 1;
    r.armed = true;

    std::size_t slot = 0;
    for (int number : stoppingSignals) install(r.handled[slot++], number, onEndingSignal, SA_RESETHAND, true);
    for (int number : crashSignals) install(r.handled[slot++], number, onEndingSignal, SA_RESETHAND, false);
    // No SA_RESETHAND here: the handler has to outlast the first resize.
    install(r.handled[slot++], SIGWINCH, onResize, SA_RESTART, false);
    return true;
}

bool setTerminalResetSequence(std::string_view resetSequence) {
    RestoreRecord& r = restoreRecord;
    if (!r.armed || resetSequence.size() > r.reset.size()) return false;
    // Keeps a stopping signal on this thread from running the restore while the bytes and the
    // length disagree.
    const HeldSignals held;
    std::memcpy(r.reset.data(), resetSequence.data(), resetSequence.size());
    r.resetLength = resetSequence.size();
    return true;
}

void restoreTerminalAndDisarm() {
    RestoreRecord& r = restoreRecord;
    if (!r.armed) return;
    restoreFromAnywhere();
    for (HandledSignal& slot : r.handled) {
        if (slot.installed) sigaction(slot.number, &slot.previous, nullptr);
        slot.installed = false;
    }
    // Closed only after SIGWINCH has its former action back, or onResize could write to a closed
    // descriptor.
    closeResizePipe();
    r.armed = false;
}

int resizeNoticeFd() { return restoreRecord.resizeRead; }

// Empties the pipe, so three resizes since the last call give one true.
bool takeResizeNotice() {
    if (restoreRecord.resizeRead < 0) return false;
    bool resized = false;
    char drain[64];
    while (read(restoreRecord.resizeRead, drain, sizeof drain) > 0) resized = true;
    return resized;
}

// Blocks the signals for the calling thread only. One that arrives meanwhile stays pending until
// the destructor puts the former mask back; saving that mask lets these objects nest.
HeldSignals::HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int number : stoppingSignals) sigaddset(&held, number);
    sigaddset(&held, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace bodeplot
