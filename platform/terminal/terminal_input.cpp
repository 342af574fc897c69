#include "platform/terminal/terminal_input.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/terminal/terminal_signals.h"

namespace bodeplot {

namespace {

// How long a lone Esc waits for the rest of a key's escape sequence.
constexpr int escapeWaitMs = 50;

// Whole milliseconds from `now` to `then`, rounded up, never negative.
int millisecondsUntil(TerminalInput::Clock::time_point then, TerminalInput::Clock::time_point now) {
    if (then <= now) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(then - now).count());
}

}  // namespace

bool TerminalInput::open(const termios* startModes, std::string& whyNot) {
    if (!terminal_) return true;
    // Ctrl+C comes as a key: at the prompt it is the break key. That turns
    // the terminal's own signal keys off: its suspend key comes as a key
    // too, and stops the program here.
    termkey_ = openTermKey(fd_, TERMKEY_FLAG_CTRLC | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_EINTR);
    if (termkey_ == nullptr) {
        whyNot = std::string("cannot read keys from the terminal: ") + std::strerror(errno);
        return false;
    }
    termkey_set_waittime(termkey_, escapeWaitMs);
    answerScanner_.setUtf8((termkey_get_flags(termkey_) & TERMKEY_FLAG_UTF8) != 0);
    if (startModes != nullptr && (startModes->c_lflag & ISIG) != 0 && startModes->c_cc[VSUSP] != _POSIX_VDISABLE) {
        suspendKey_ = startModes->c_cc[VSUSP];
    }
    return true;
}

void TerminalInput::close() {
    if (termkey_ == nullptr) return;
    // libtermkey writes the keypad's mode back to the terminal as it stops:
    // without waiting, so that a terminal that takes nothing cannot hold
    // the end (the reset sequence says the same).
    const int flags = fcntl(fd_, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
    termkey_destroy(termkey_);
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd_, F_SETFL, flags);
    termkey_ = nullptr;
}

bool TerminalInput::awaitAttributes(Clock::time_point deadline) {
    answers_.attributesSeen = false;
    while (!answers_.attributesSeen && !ended_) {
        const int waitMs = millisecondsUntil(deadline, Clock::now());
        if (waitMs <= 0) return false;
        pollfd in{fd_, POLLIN, 0};
        const int ready = poll(&in, 1, waitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        readInput();
    }
    return answers_.attributesSeen;
}

void TerminalInput::takeAnswer(const TermKeyKey& key) {
    long args[16];
    std::size_t count = 16;
    unsigned long command = 0;
    if (termkey_interpret_csi(termkey_, &key, args, &count, &command) == TERMKEY_RES_KEY) {
        takeCsiAnswer(command, args, count, answers_);
    }
}

PointerReport pointerReportOf(int code, bool released, int row, int column) {
    using Action = PointerReport::Action;
    PointerReport report{row, column};
    const int button = (code & 0x03) + 1;
    if (released) {
        report.action = Action::release;
        report.button = button;
    } else if ((code & 0x40) != 0) {
        report.action = Action::wheel;
        report.button = button + 3;
    } else if ((code & 0x20) != 0) {
        report.action = Action::motion;
        report.button = button == 4 ? 0 : button;
    } else {
        // The old report tells a release without its button.
        report.action = button == 4 ? Action::release : Action::press;
        report.button = button == 4 ? 0 : button;
    }
    return report;
}

void TerminalInput::takePointerReport(const TermKeyKey& key) {
    TermKeyMouseEvent event{};
    int button = 0, row = 0, column = 0;
    if (termkey_interpret_mouse(termkey_, &key, &event, &button, &row, &column) != TERMKEY_RES_KEY) return;
    // libtermkey's own reading of the code knows no horizontal wheel and
    // no motion without a button: the code it keeps is read here instead.
    const auto code = static_cast<unsigned char>(key.code.mouse[0]);
    const bool released = (static_cast<unsigned char>(key.code.mouse[3]) & 0x80) != 0;
    PointerReport report = pointerReportOf(code, released, row, column);
    report.shift = (key.modifiers & TERMKEY_KEYMOD_SHIFT) != 0;
    pointers_.push_back(report);
}

void TerminalInput::takeDecoded(const TermKeyKey& key) {
    if (suspendKey_ != 0 && isControlCharacter(key, static_cast<unsigned char>(suspendKey_))) {
        // Not a key for the program: the resume's notice redraws.
        stopProcessGroup();
        return;
    }
    if (key.type == TERMKEY_TYPE_UNKNOWN_CSI) {
        takeAnswer(key);
        return;
    }
    // A mouse report is never a key.
    if (key.type == TERMKEY_TYPE_MOUSE) {
        takePointerReport(key);
        return;
    }
    if (const std::optional<Key> decoded = keyFromTermKey(key)) typed_.push_back(*decoded);
}

void TerminalInput::takeDecodedKeys() {
    if (termkey_ == nullptr) return;
    for (;;) {
        TermKeyKey key{};
        const TermKeyResult result = termkey_getkey(termkey_, &key);
        partialKey_ = result == TERMKEY_RES_AGAIN;
        if (result == TERMKEY_RES_EOF) {
            // A terminal in raw mode has no key for an end: it hung up.
            ended_ = true;
            note("the terminal hung up");
        }
        if (result != TERMKEY_RES_KEY) return;
        takeDecoded(key);
    }
}

void TerminalInput::takeBytes(std::string_view bytes) {
    if (termkey_ == nullptr) return;
    // The terminal's answers come out first, and whatever libtermkey cannot
    // be trusted with; libtermkey decodes the rest.
    std::string keys;
    answerScanner_.feed(bytes, answers_, keys);
    if (!keys.empty()) termkey_push_bytes(termkey_, keys.data(), keys.size());
    partialSince_ = Clock::now();
    takeDecodedKeys();
}

void TerminalInput::forcePending() {
    if (termkey_ == nullptr) return;
    if (answerScanner_.holding()) {
        // Nothing completed the escape sequence: typed keys after all.
        const std::string held = answerScanner_.release();
        if (!held.empty()) termkey_push_bytes(termkey_, held.data(), held.size());
        takeDecodedKeys();
    }
    // Nothing followed the Esc in time: it is a key of its own. Settled at
    // once, before any further byte can join what libtermkey holds.
    for (int i = 0; partialKey_ && i < 8; ++i) {
        TermKeyKey key{};
        if (termkey_getkey_force(termkey_, &key) != TERMKEY_RES_KEY) break;
        takeDecoded(key);
        takeDecodedKeys();
    }
    // What libtermkey still holds (an old mouse report's first bytes) waits
    // for the next turn: no spinning meanwhile.
    partialKey_ = false;
    partialSince_ = Clock::now();
}

void TerminalInput::readInput() {
    unsigned char bytes[512];
    const ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        ended_ = true;
        if (termkey_ != nullptr) {
            // A terminal in raw mode has no key for an end: it hung up.
            note(n == 0 ? std::string("the terminal hung up")
                        : std::string("cannot read from the terminal: ") + std::strerror(errno));
        }
        return;
    }
    if (termkey_ != nullptr) {
        if (n > 0) takeBytes({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)});
        return;
    }
    for (ssize_t i = 0; i < n; ++i) {
        if (const std::optional<Key> key = keyFromStreamByte(stream_, bytes[i])) typed_.push_back(*key);
    }
}

InputEvent TerminalInput::wait(std::optional<Clock::time_point> deadline) {
    for (;;) {
        takeDecodedKeys();
        if (!pointers_.empty()) return InputEvent::pointer;
        if (!typed_.empty()) return InputEvent::key;
        if (ended_) return InputEvent::ended;
        const Clock::time_point now = Clock::now();
        const Clock::time_point forceAt = partialSince_ + std::chrono::milliseconds(escapeWaitMs);
        if ((answerScanner_.holding() || partialKey_) && now >= forceAt) {
            forcePending();
            continue;
        }
        int waitMs = deadline ? millisecondsUntil(*deadline, now) : -1;
        // A look (no time left) only looks; a wait also ends when an Esc is due.
        if ((partialKey_ || answerScanner_.holding()) && waitMs != 0) {
            const int forceMs = millisecondsUntil(forceAt, now);
            waitMs = waitMs < 0 ? forceMs : std::min(waitMs, forceMs);
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {resizeNoticeFd(), POLLIN, 0}};
        const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            ended_ = true;
            return InputEvent::ended;
        }
        // Resized, or continued after a stop: told at once; input still
        // waiting is read by the next wait.
        if (fds[1].fd >= 0 && (fds[1].revents & POLLIN) != 0 && takeResizeNotice()) return InputEvent::resized;
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            readInput();
            continue;
        }
        if (deadline && Clock::now() >= *deadline) return InputEvent::timedOut;
    }
}

std::optional<Key> TerminalInput::takeKey() {
    if (typed_.empty()) return std::nullopt;
    const Key key = typed_.front();
    typed_.pop_front();
    return key;
}

std::optional<PointerReport> TerminalInput::takePointer() {
    if (pointers_.empty()) return std::nullopt;
    const PointerReport report = pointers_.front();
    pointers_.pop_front();
    return report;
}

void TerminalInput::discardTypedKeys() {
    typed_.clear();
    if (termkey_ == nullptr) return;
    tcflush(fd_, TCIFLUSH);
    answerScanner_.release();
    TermKeyKey key{};
    while (termkey_getkey_force(termkey_, &key) == TERMKEY_RES_KEY) {}
    partialKey_ = false;
}

}  // namespace bodeplot
