#pragma once
// The terminal display's signals: the terminal given back on every ending,
// the resize, the stop and the continue.
//
// Puts the terminal back the way it was, however the process ends: from the
// normal end and from a destructor, and from a signal handler when the
// process is stopped by SIGTERM, SIGHUP, SIGINT or SIGQUIT or crashes
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). Also turns a terminal resize
// (SIGWINCH) into a readable file descriptor, so a wait for keys wakes up.
//
// Job control: a stop (SIGTSTP) gives the terminal back the same way, at
// once and with SIGTTOU held, and then stops the process. A shell in the
// same job that waits for the program stops at once too, and the shell
// above it may take the terminal first: the giving back then still runs
// whole, from the background, and leaves alone the modes that shell has set
// meanwhile. Once continued (SIGCONT, which also follows a
// SIGSTOP no handler sees) the terminal is taken again (the modes and the
// sequence setTerminalTakeOver() recorded) and a notice left on the same
// descriptor, so the main flow draws the screen again. The handlers do only
// that; drawing is the main flow's.
//
// A signal handler can reach nothing but static storage, so the one record
// of what to restore lives in terminal_signals.cpp; one terminal display at a
// time may arm it.
#include <signal.h>
#include <termios.h>

#include <string>
#include <string_view>

namespace bodeplot {

// From now on a stopping or crash signal first writes `resetSequence` to
// `outputFd` (none when -1) and sets the modes `saved` again on `ttyFd` (none
// when `saved` is null), and then ends the process as the signal would
// have. A signal ignored when this is called stays ignored, except the crash
// signals. False with `whyNot` set when it cannot be done (already armed,
// a sequence too long, no pipe for the resize notice).
bool armTerminalRestore(int outputFd, int ttyFd, const termios* saved, std::string_view resetSequence,
                        std::string& whyNot);

// Replaces the reset sequence given when arming (false when not armed or
// when it is too long). The stopping signals wait meanwhile, so a handler
// writes the old sequence or the new one, whole.
bool setTerminalResetSequence(std::string_view resetSequence);

// Restores the terminal now, once (later calls and later signals do nothing
// more), and puts back the signal handlers found when arming. Async-signal-
// safe restoring is the same code the handlers run.
// `waitMs` bounds the wait for a terminal that takes nothing: 0 where the
// display knows it is stuck.
void restoreTerminalAndDisarm(int waitMs = 10000);

// What taking the terminal again after a stop means: the terminal modes
// `modes` (none when null) on the terminal armed, and `takeOverSequence`
// written to it. False when not armed or the sequence is too long.
bool setTerminalTakeOver(const termios* modes, std::string_view takeOverSequence);

// Stops this process's group as the terminal's suspend key would, when a
// shell can continue it: not when stops were ignored at arming, nor for an
// orphaned group. Returns after the group was continued; false when there
// was no stop.
bool stopProcessGroup();

// Readable after the terminal was resized or taken again after a stop,
// until takeResizeNotice(). -1 when not armed.
int resizeNoticeFd();

// Drains the notices; true when the terminal was resized or taken again
// since the last call: what it shows must be drawn again in full.
bool takeResizeNotice();

// While one lives, the stopping signals, SIGWINCH and the job control
// signals wait in this thread, and threads started meanwhile (a library's
// workers) never take them: so the handlers always run on the thread that
// owns the terminal.
class HeldSignals {
public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    sigset_t previous_;
};

}  // namespace bodeplot
