#include "platform/terminal/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/terminal/terminal_job.h"

namespace bodeplot {

namespace {

// Every signal whose default action ends the process: the terminal is
// given back first. Those ignored at arming stay ignored; the crash signals
// are always caught.
constexpr std::array<int, 12> stoppingSignals{SIGTERM, SIGHUP,  SIGINT,    SIGQUIT, SIGUSR1, SIGUSR2,
                                              SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};
constexpr std::array<int, 7> crashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// How long the giving back may wait for a terminal that takes nothing: in
// a signal handler briefly, at a normal end as long as a write of the run.
constexpr int handlerWriteMs = 200;
constexpr int endWriteMs = 10000;
// SIGWINCH, SIGTSTP and SIGCONT besides.
constexpr int handledSignalCount = static_cast<int>(stoppingSignals.size() + crashSignals.size()) + 3;

// The notices the handlers leave in the pipe for the main flow.
constexpr char resizeNotice = 1;
constexpr char resumeNotice = 2;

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
    // How the program holds the terminal, to take it again after a stop;
    // nothing to take while `takeOverLength` is 0 and `haveTakeOverModes`
    // false.
    bool haveTakeOverModes = false;
    termios takeOverModes{};
    std::array<char, 256> takeOver{};
    std::size_t takeOverLength = 0;
    bool stopsIgnored = false;  // SIGTSTP was ignored when arming
    int resizeRead = -1;
    int resizeWrite = -1;
    std::array<HandledSignal, handledSignalCount> handled{};
};

RestoreRecord restoreRecord;

// Only async-signal-safe calls from here to the handlers' end: write,
// fcntl, poll, clock_gettime, tcgetattr, tcsetattr, tcgetpgrp, getpgrp,
// sigaction, sigprocmask, raise.
long long nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes without blocking, waiting for room at most `waitMs` in all: a
// terminal that stopped reading (flow control, a stuck multiplexer) cannot
// hold the process. The descriptor's own mode is left as it was.
void writeAll(int fd, const char* bytes, std::size_t length, int waitMs) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const long long deadline = nowMs() + waitMs;
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = write(fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            const long long left = deadline - nowMs();
            if (left <= 0) break;  // stuck: nothing more to do
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, static_cast<int>(left));
        } else {
            break;  // the terminal is gone: nothing more to do
        }
    }
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// Whether the modes found at the start are still for this program to set
// again. Not when a shell took the terminal first (a shell in the same job
// stops at once on a stop sent to the whole job) and has set modes of its
// own meanwhile: setting the old ones then would spoil its line editing.
bool modesStillOurs(const RestoreRecord& r) {
    if (tcgetpgrp(r.ttyFd) == getpgrp() || !r.haveTakeOverModes) return true;
    termios now{};
    return tcgetattr(r.ttyFd, &now) != 0 || sameModes(now, r.takeOverModes);
}

// SIGTTOU is held meanwhile: from the background (the shell took the
// terminal first), setting the modes, or writing with TOSTOP, would stop
// the process halfway and finish the giving back only after `fg`.
void restoreFromAnywhere(int waitMs) {
    RestoreRecord& r = restoreRecord;
    if (r.pending == 0) return;
    r.pending = 0;
    const int savedErrno = errno;
    sigset_t ttou, previous;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &previous);
    if (r.outputFd >= 0) writeAll(r.outputFd, r.reset.data(), r.resetLength, waitMs);
    if (r.haveModes && modesStillOurs(r)) tcsetattr(r.ttyFd, TCSANOW, &r.modes);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    errno = savedErrno;
}

void notify(char notice) {
    if (restoreRecord.resizeWrite >= 0) {
        // A full pipe already holds a notice: losing this byte loses nothing.
        [[maybe_unused]] const ssize_t n = write(restoreRecord.resizeWrite, &notice, 1);
    }
}

// The handler is installed with SA_RESETHAND, so the signal raised again
// here, pending until the handler returns, takes its default action.
void onEndingSignal(int signalNumber) {
    restoreFromAnywhere(handlerWriteMs);
    raise(signalNumber);
}

void onResize(int) {
    const int savedErrno = errno;
    notify(resizeNotice);
    errno = savedErrno;
}

// The job control handlers run with the ending signals and each other held,
// so that nothing comes between giving the terminal back and taking it
// again.
struct sigaction jobAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int number : stoppingSignals) sigaddset(&action.sa_mask, number);
    sigaddset(&action.sa_mask, SIGTSTP);
    sigaddset(&action.sa_mask, SIGCONT);
    action.sa_flags = SA_RESTART;
    return action;
}

// Set once a stop took the terminal again itself, so the SIGCONT that ended
// the stop does not take it a second time.
volatile sig_atomic_t takenAfterStop = 0;

void takeAgain() {
    RestoreRecord& r = restoreRecord;
    if (!r.haveTakeOverModes && r.takeOverLength == 0) return;
    // Pending first: an ending signal from here on gives the terminal back.
    r.pending = 1;
    // The modes first: run in the background, this stops the process
    // again until it is in the foreground.
    if (r.haveTakeOverModes) tcsetattr(r.ttyFd, TCSANOW, &r.takeOverModes);
    if (r.outputFd >= 0) writeAll(r.outputFd, r.takeOver.data(), r.takeOverLength, handlerWriteMs);
    notify(resumeNotice);
}

void onStop(int);

// A stop: the terminal given back as on a normal end, then the stop itself
// with the signal's default action. The process halts inside raise() and
// goes on from there when continued, and takes the terminal again. A group
// no shell can continue ignores the stop, as the system would.
void onStop(int) {
    RestoreRecord& r = restoreRecord;
    const int savedErrno = errno;
    if (!r.armed) return;
    // Given back first, at once: a shell in the same job stops without
    // delay and takes the terminal, and whatever it writes then must find
    // the normal screen. Only then the question whether a shell can bring
    // the program back at all; if none can, the stop is ignored, as the
    // system ignores it, and the terminal taken again.
    const bool held = r.pending != 0;
    restoreFromAnywhere(handlerWriteMs);
    if (processGroupOrphaned()) {
        if (held) takeAgain();
    } else {
        struct sigaction action = jobAction(SIG_DFL);
        sigaction(SIGTSTP, &action, nullptr);
        sigset_t stop;
        sigemptyset(&stop);
        sigaddset(&stop, SIGTSTP);
        sigprocmask(SIG_UNBLOCK, &stop, nullptr);
        raise(SIGTSTP);
        sigprocmask(SIG_BLOCK, &stop, nullptr);
        action = jobAction(onStop);
        sigaction(SIGTSTP, &action, nullptr);
        takeAgain();
        takenAfterStop = 1;
    }
    errno = savedErrno;
}

// Continued without a stop the program saw (SIGSTOP cannot be caught): the
// shell may have set its own modes meanwhile, so the terminal is taken
// again all the same.
void onContinue(int) {
    const int savedErrno = errno;
    if (takenAfterStop != 0) {
        takenAfterStop = 0;
    } else if (restoreRecord.armed) {
        takeAgain();
    }
    errno = savedErrno;
}

void installAction(HandledSignal& slot, int number, const struct sigaction& action, bool keepIgnored) {
    slot.number = number;
    slot.installed = false;
    if (sigaction(number, nullptr, &slot.previous) != 0) return;
    if (keepIgnored && slot.previous.sa_handler == SIG_IGN) return;
    slot.installed = sigaction(number, &action, nullptr) == 0;
}

void install(HandledSignal& slot, int number, void (*handler)(int), int flags, bool keepIgnored) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    installAction(slot, number, action, keepIgnored);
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
    install(r.handled[slot++], SIGWINCH, onResize, SA_RESTART, false);
    // Job control: a stop ignored (a shell without it) stays ignored.
    HandledSignal& stop = r.handled[slot++];
    installAction(stop, SIGTSTP, jobAction(onStop), true);
    r.stopsIgnored = !stop.installed;
    installAction(r.handled[slot++], SIGCONT, jobAction(onContinue), false);
    return true;
}

bool setTerminalResetSequence(std::string_view resetSequence) {
    RestoreRecord& r = restoreRecord;
    if (!r.armed || resetSequence.size() > r.reset.size()) return false;
    const HeldSignals held;
    std::memcpy(r.reset.data(), resetSequence.data(), resetSequence.size());
    r.resetLength = resetSequence.size();
    return true;
}

bool setTerminalTakeOver(const termios* modes, std::string_view takeOverSequence) {
    RestoreRecord& r = restoreRecord;
    if (!r.armed || takeOverSequence.size() > r.takeOver.size()) return false;
    const HeldSignals held;
    r.haveTakeOverModes = modes != nullptr && r.ttyFd >= 0;
    if (modes != nullptr) r.takeOverModes = *modes;
    std::memcpy(r.takeOver.data(), takeOverSequence.data(), takeOverSequence.size());
    r.takeOverLength = takeOverSequence.size();
    return true;
}

bool stopProcessGroup() {
    RestoreRecord& r = restoreRecord;
    if (!r.armed || r.stopsIgnored || processGroupOrphaned()) return false;
    // Given back before the stop reaches anyone: a shell in the job stops
    // at once and takes the terminal. The stop handler then finds nothing
    // left to give back, stops, and takes the terminal again when continued.
    const HeldSignals held;
    restoreFromAnywhere(endWriteMs);
    return kill(0, SIGTSTP) == 0;
}

void restoreTerminalAndDisarm(int waitMs) {
    RestoreRecord& r = restoreRecord;
    if (!r.armed) return;
    // No stop or continue between giving the terminal back and the handlers'
    // removal: it would take the terminal again.
    sigset_t jobSignals, previous;
    sigemptyset(&jobSignals);
    sigaddset(&jobSignals, SIGTSTP);
    sigaddset(&jobSignals, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &jobSignals, &previous);
    restoreFromAnywhere(waitMs);
    for (HandledSignal& slot : r.handled) {
        if (slot.installed) sigaction(slot.number, &slot.previous, nullptr);
        slot.installed = false;
    }
    closeResizePipe();
    r.haveTakeOverModes = false;
    r.takeOverLength = 0;
    r.stopsIgnored = false;
    takenAfterStop = 0;
    r.armed = false;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

int resizeNoticeFd() { return restoreRecord.resizeRead; }

bool takeResizeNotice() {
    if (restoreRecord.resizeRead < 0) return false;
    bool resized = false;
    char drain[64];
    while (read(restoreRecord.resizeRead, drain, sizeof drain) > 0) resized = true;
    return resized;
}

HeldSignals::HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int number : stoppingSignals) sigaddset(&held, number);
    sigaddset(&held, SIGWINCH);
    sigaddset(&held, SIGTSTP);
    sigaddset(&held, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldSignals::~HeldSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace bodeplot
