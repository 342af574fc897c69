#pragma once
// The terminal display's input: the bytes of the terminal (or of standard
// input that is not a terminal) read, the terminal's answers to the
// start's queries taken out of them, the rest decoded by libtermkey into
// keys and mouse reports, and the wait for any of these, for the end of
// input or for a resize. The wait blocks in poll(): an idle program uses no
// processor time. What the display does about a resize or a mouse report
// is the display's: the wait only says that one came.
#include <termios.h>
#include <termkey.h>

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "core/key.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_query.h"

namespace bodeplot {

// What a wait for input ended with.
enum class InputEvent {
    key,       // a key waits to be taken
    ended,     // no more input will come
    resized,   // the terminal was resized, or taken again after a stop
    pointer,   // a mouse report waits to be taken
    timedOut,  // the deadline passed first
};

// A mouse report: the cell under the pointer, row and column from 1, and
// what the mouse did there.
struct PointerReport {
    enum class Action { motion, press, release, wheel };
    int row = 0;
    int column = 0;
    Action action = Action::motion;
    // press, release and a drag's motion: 1 left, 2 middle, 3 right, 0 none;
    // wheel: 4 up, 5 down, 6 left, 7 right.
    int button = 0;
    bool shift = false;
};

// The report of an SGR (or old) mouse report's button code, without its
// modifier bits, as libtermkey keeps it; `released` for SGR's final "m".
PointerReport pointerReportOf(int code, bool released, int row, int column);

class TerminalInput {
public:
    using Clock = std::chrono::steady_clock;

    // Reads from `fd`, a terminal or not. The first reason the run cannot
    // go on (the terminal hung up, a read failed) is noted in `failure`
    // where it is still empty.
    TerminalInput(int fd, bool isTerminal, std::string& failure) : fd_(fd), terminal_(isTerminal), failure_(failure) {}
    ~TerminalInput() { close(); }
    TerminalInput(const TerminalInput&) = delete;
    TerminalInput& operator=(const TerminalInput&) = delete;

    // A terminal's keys from now on through libtermkey, Ctrl+C as the
    // break key and the suspend character of `startModes` (the modes found
    // at the start; none when null) as a stop of the process group. False
    // with `whyNot` set when libtermkey cannot start. Nothing to do for
    // input that is not a terminal.
    bool open(const termios* startModes, std::string& whyNot);
    // Puts the terminal's keys back as libtermkey found them.
    void close();

    // Reads until the terminal answered its primary device attributes (the
    // last of every round of queries): true; false when `deadline` came
    // first or input ended. Keys typed meanwhile stay typed.
    bool awaitAttributes(Clock::time_point deadline);
    const TerminalAnswers& answers() const { return answers_; }
    TerminalAnswers& answers() { return answers_; }

    // Waits until something comes (see InputEvent) or `deadline` passes;
    // with no deadline, for as long as it takes; with one already passed,
    // only looks. A lone Esc becomes a key once nothing followed it for a
    // short while.
    InputEvent wait(std::optional<Clock::time_point> deadline);

    // The bytes read from the terminal, as readInput() takes them: for
    // tests and the fuzzer, which have no terminal.
    void takeBytes(std::string_view bytes);
    // What a wait does once an escape sequence stayed unfinished for a
    // while: what is held becomes typed keys (or is dropped).
    void forcePending();

    std::optional<Key> takeKey();
    std::optional<PointerReport> takePointer();
    // Drops every key typed so far, those the terminal still holds too.
    void discardTypedKeys();
    // No more input: the output broke, and the run ends.
    void end() { ended_ = true; }

private:
    void note(std::string reason) {
        if (failure_.empty()) failure_ = std::move(reason);
    }
    void readInput();
    void takeDecodedKeys();
    void takeDecoded(const TermKeyKey& key);
    void takeAnswer(const TermKeyKey& key);
    void takePointerReport(const TermKeyKey& key);

    int fd_;
    bool terminal_;
    std::string& failure_;
    TermKey* termkey_ = nullptr;
    int suspendKey_ = 0;  // the terminal's suspend character, 0 when it has none
    StreamKeys stream_;
    bool ended_ = false;
    bool partialKey_ = false;         // termkey holds the start of a key sequence
    Clock::time_point partialSince_;  // when its last byte came
    std::deque<Key> typed_;
    std::deque<PointerReport> pointers_;
    AnswerScanner answerScanner_;
    TerminalAnswers answers_;
};

}  // namespace bodeplot
