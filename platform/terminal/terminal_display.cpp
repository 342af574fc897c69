#include "platform/terminal/terminal_display.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <termkey.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <thread>
#include <utility>

#include "platform/terminal/terminal_image.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_query.h"
#include "platform/terminal/terminal_restore.h"
#include "platform/terminal/terminal_text.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

extern char** environ;

namespace bodeplot {

namespace {

using Clock = std::chrono::steady_clock;

// How long a lone Esc waits for the rest of a key's escape sequence.
constexpr int escapeWaitMs = 50;
// How long the start waits for the terminal's answers to its queries: a
// terminal that answers does so within a few milliseconds, even over a
// network; one that does not costs no more than this.
constexpr int answerWaitMs = 100;
// Sixel images are drawn in bands of six pixel rows.
constexpr int sixelBand = 6;

// A cell's size in pixels when the terminal does not tell: only the ratio
// matters for symbols, the size too for images.
constexpr int defaultCellWidth = 10;
constexpr int defaultCellHeight = 20;

// Taking over: the alternate screen, no autowrap (a cell on the last column
// must not move the cursor on), light grey on black everywhere.
constexpr std::string_view enterSequence = "\x1b[?1049h\x1b[?7l\x1b[0;37;40m\x1b[2J\x1b[H";
// Taking it again after a stop: the cursor keys' application mode and
// keypad, as libtermkey sets them at the start, then the same; the screen
// itself is drawn again by the main flow.
constexpr std::string_view keypadTransmit = "\x1b[?1h\x1b=";
constexpr std::string_view textColours = "\x1b[0;37;40m";
constexpr std::string_view pictureColours = "\x1b[0;97;40m";
constexpr std::string_view clearAll = "\x1b[2J";
constexpr std::string_view hideCursor = "\x1b[?25l";
// Removes every kitty image placed on the screen.
constexpr std::string_view kittyDeleteImages = "\x1b_Ga=d\x1b\\";

// Giving back: no mouse reports, plain colours, autowrap, a visible cursor,
// the cursor keys' normal mode and keypad, the normal screen again with the
// cursor where it was, and the title as it was. While a picture is being
// written, first the end of its escape string, should the writing be cut
// short. The same on a stop as on the end: whatever is turned on while the
// program runs is turned off here.
std::string resetSequenceFor(PictureMode mode, bool insidePicture = false) {
    std::string reset = insidePicture ? "\x1b\\" : "";
    reset += mouseReportingOff;
    if (mode == PictureMode::kitty) reset += kittyDeleteImages;
    reset += "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l";
    reset += giveBackTitle;
    return reset;
}

struct TerminalSize {
    int columns = screenColumns;
    int rows = screenRows;
    int cellWidth = 0;   // pixels, 0 when unknown
    int cellHeight = 0;
    bool operator==(const TerminalSize&) const = default;
};

enum class Showing { nothing, text, notice, picture };

// Whole milliseconds from `now` to `then`, rounded up, never negative.
int millisecondsUntil(Clock::time_point then, Clock::time_point now) {
    if (then <= now) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(then - now).count());
}

class TerminalDisplay final : public Display {
public:
    TerminalDisplay(bool inputIsTerminal, bool outputIsTerminal) : inputTty_(inputIsTerminal), outputTty_(outputIsTerminal) {}
    ~TerminalDisplay() override { giveBack(); }

    bool open(std::string& whyNot);

    void present(const TextScreen& text, const GraphicsScreen* graphics) override;
    Key readKey(int timeoutMs) override;
    void waitForInput(int timeoutMs) override;
    void discardTypedKeys() override;
    void bell() override;
    void pause(int milliseconds) override;
    bool redirected() const override { return !inputTty_ || !outputTty_; }
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override;
    const char* failure() const override { return failure_.empty() ? nullptr : failure_.c_str(); }
    void showReadout(const ReadoutTable& table) override;

private:
    static constexpr int inputFd = STDIN_FILENO;
    static constexpr int outputFd = STDOUT_FILENO;

    void giveBack();
    // The first reason the run could not go on as shown.
    void noteFailure(std::string reason) {
        if (failure_.empty()) failure_ = std::move(reason);
    }
    void writeOut(std::string_view bytes);
    TerminalSize querySize() const;
    void draw();
    void drawPending();
    void drawPicture(const TerminalSize& size, std::string& out);
    void askTerminal(bool askCellSize);
    void takeAnswer(const TermKeyKey& key);
    bool fillQueue(int timeoutMs);
    void takeDecodedKeys();
    void readInput();
    void followMouse(const TermKeyKey& key);

    bool inputTty_;
    bool outputTty_;
    bool utf8_ = false;
    bool armed_ = false;
    bool outputBroken_ = false;
    std::string failure_;
    int suspendKey_ = 0;  // the terminal's suspend character, 0 when it has none

    TermKey* termkey_ = nullptr;
    StreamKeys stream_;
    bool inputEnded_ = false;
    bool partialKey_ = false;          // termkey holds the start of a key sequence
    Clock::time_point partialSince_;   // when its last byte came
    std::deque<Key> typed_;
    AnswerScanner answerScanner_;
    TerminalAnswers answers_;

    // The screens as last presented, kept to draw again after a resize.
    bool havePresented_ = false;
    bool graphicsMode_ = false;
    const GraphicsScreen* pendingGraphics_ = nullptr;  // presented, drawn at the next wait
    std::array<char, screenRows * screenColumns> characters_{};
    TextScreen text_;
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> raster_{};

    // What the terminal shows.
    Showing showing_ = Showing::nothing;
    TerminalSize drawnSize_;
    DrawnText drawnText_;
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> drawnRaster_{};
    std::optional<TerminalPicture> picture_;
    TerminalReadout readout_;
};

bool TerminalDisplay::open(std::string& whyNot) {
    utf8_ = localeIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    PictureMode mode = PictureMode::symbols;
    if (outputTty_) {
        picture_.emplace(environ, utf8_);
        mode = picture_->mode();
    }
    termios saved{};
    const bool haveModes = inputTty_ && tcgetattr(inputFd, &saved) == 0;
    // Armed before anything changes, so that a signal from here on finds
    // the way back.
    if (!armTerminalRestore(outputTty_ ? outputFd : -1, inputFd, haveModes ? &saved : nullptr,
                            outputTty_ ? resetSequenceFor(mode) : std::string(), whyNot)) {
        return false;
    }
    armed_ = true;
    if (inputTty_) {
        // Ctrl+C comes as a key: at the prompt it is the break key.
        // That turns the terminal's own signal keys off: its suspend key
        // comes as a key too, and stops the program here.
        termkey_ = openTermKey(inputFd, TERMKEY_FLAG_CTRLC | TERMKEY_FLAG_CONVERTKP | TERMKEY_FLAG_EINTR);
        if (termkey_ == nullptr) {
            whyNot = std::string("cannot read keys from the terminal: ") + std::strerror(errno);
            giveBack();
            return false;
        }
        termkey_set_waittime(termkey_, escapeWaitMs);
        if (haveModes && (saved.c_lflag & ISIG) != 0 && saved.c_cc[VSUSP] != _POSIX_VDISABLE) {
            suspendKey_ = saved.c_cc[VSUSP];
        }
    }
    termios taken{};
    const bool haveTaken = haveModes && tcgetattr(inputFd, &taken) == 0;
    std::string takeOver;
    if (outputTty_) takeOver = std::string(keypadTransmit) + std::string(keepTitle) + std::string(enterSequence);
    setTerminalTakeOver(haveTaken ? &taken : nullptr, takeOver);
    if (outputTty_) {
        writeOut(keepTitle);
        writeOut(enterSequence);
    }
    if (outputTty_) {
        const std::optional<PictureMode> forced = forcedPictureMode(environ);
        if (forced) {
            picture_->setMode(*forced);
        } else if (inputTty_ && mayAskTerminal(environ)) {
            winsize ws{};
            const bool pixelSize = ioctl(outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0;
            askTerminal(!pixelSize);
            picture_->setMode(pictureModeFromAnswers(answers_, mode));
        }
        if (picture_->mode() != mode) setTerminalResetSequence(resetSequenceFor(picture_->mode()));
    }
    return true;
}

// Writes the queries and reads until the last one is answered, or for
// answerWaitMs at most. Keys typed meanwhile stay typed.
void TerminalDisplay::askTerminal(bool askCellSize) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(answerWaitMs);
    const auto awaitAttributes = [&] {
        answers_.attributesSeen = false;
        while (!answers_.attributesSeen && !inputEnded_ && !outputBroken_) {
            const int waitMs = millisecondsUntil(deadline, Clock::now());
            if (waitMs <= 0) return false;
            pollfd in{inputFd, POLLIN, 0};
            const int ready = poll(&in, 1, waitMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return false;
            readInput();
        }
        return answers_.attributesSeen;
    };
    writeOut(terminalQueries(askCellSize));
    if (!awaitAttributes()) return;
    if (answers_.sixels && !answers_.kitty) {
        writeOut(sixelGeometryQuery());
        awaitAttributes();
        answers_.attributesSeen = true;
    }
}

void TerminalDisplay::takeAnswer(const TermKeyKey& key) {
    long args[16];
    std::size_t count = 16;
    unsigned long command = 0;
    if (termkey_interpret_csi(termkey_, &key, args, &count, &command) == TERMKEY_RES_KEY) {
        takeCsiAnswer(command, args, count, answers_);
    }
}

void TerminalDisplay::giveBack() {
    // The reset sequence ends the mouse reports; the table is gone with the run.
    readout_ = TerminalReadout{};
    if (termkey_ != nullptr) {
        termkey_destroy(termkey_);
        termkey_ = nullptr;
    }
    if (armed_) {
        restoreTerminalAndDisarm();
        armed_ = false;
    }
}

void TerminalDisplay::writeOut(std::string_view bytes) {
    while (!bytes.empty() && !outputBroken_) {
        const ssize_t n = write(outputFd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{outputFd, POLLOUT, 0};
            poll(&out, 1, -1);
        } else {
            // The terminal is gone (a hang-up, an I/O error) or the file
            // is full: nothing more can be shown, and the run ends.
            outputBroken_ = true;
            inputEnded_ = true;
            noteFailure(std::string(outputTty_ ? "cannot write to the terminal: " : "cannot write the screen: ") +
                        (n < 0 ? std::strerror(errno) : "nothing written"));
        }
    }
}

TerminalSize TerminalDisplay::querySize() const {
    TerminalSize size;
    winsize ws{};
    if (ioctl(outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.columns = ws.ws_col;
        size.rows = ws.ws_row;
        if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
            size.cellWidth = ws.ws_xpixel / ws.ws_col;
            size.cellHeight = ws.ws_ypixel / ws.ws_row;
        }
    }
    if (size.cellWidth == 0 && answers_.cellWidth > 0) {
        size.cellWidth = answers_.cellWidth;
        size.cellHeight = answers_.cellHeight;
    }
    return size;
}

void TerminalDisplay::present(const TextScreen& text, const GraphicsScreen* graphics) {
    text_ = text;
    graphicsMode_ = graphics != nullptr;
    if (graphics != nullptr) {
        raster_ = graphics->bits;
        characters_ = graphics->characters;
    }
    havePresented_ = true;
    if (!outputTty_) return;
    if (takeResizeNotice()) showing_ = Showing::nothing;
    // The graphics screen is drawn once the run waits, as it stands then:
    // the screen entered and drawn on in between makes one picture, not two.
    pendingGraphics_ = graphics;
    if (pendingGraphics_ == nullptr) draw();
}

void TerminalDisplay::drawPending() {
    if (pendingGraphics_ == nullptr) return;
    raster_ = pendingGraphics_->bits;
    characters_ = pendingGraphics_->characters;
    pendingGraphics_ = nullptr;
    draw();
}

// Brings the terminal to the screen last presented, writing as little as
// the change needs: changed cells of the text screen, the picture only when
// its raster or the terminal's size changed.
void TerminalDisplay::draw() {
    const TerminalSize size = querySize();
    if (!(size == drawnSize_)) showing_ = Showing::nothing;
    drawnSize_ = size;
    std::string out;
    if (!graphicsMode_) out += plotGone(readout_);
    if (graphicsMode_) {
        if (showing_ != Showing::picture || drawnRaster_ != raster_) {
            drawPicture(size, out);
            const PictureMode mode = picture_->mode();
            if (mode != PictureMode::symbols) {
                setTerminalResetSequence(resetSequenceFor(mode, true));
                writeOut(out);
                setTerminalResetSequence(resetSequenceFor(mode));
                return;
            }
        }
    } else if (size.columns < screenColumns || size.rows < screenRows) {
        if (showing_ != Showing::notice) out = smallTerminalNotice(size.columns, size.rows);
        showing_ = Showing::notice;
    } else {
        if (showing_ != Showing::text) {
            out += textColours;
            out += clearAll;
            drawnText_.valid = false;
            showing_ = Showing::text;
        }
        out += textScreenUpdate(drawnText_, text_, utf8_);
    }
    writeOut(out);
}

void TerminalDisplay::drawPicture(const TerminalSize& size, std::string& out) {
    const PictureMode mode = picture_->mode();
    const bool images = mode != PictureMode::symbols;
    const int cellWidth = size.cellWidth > 0 ? size.cellWidth : defaultCellWidth;
    const int cellHeight = size.cellHeight > 0 ? size.cellHeight : defaultCellHeight;
    std::string converted;
    ImageLayout layout;
    PictureArea area;
    if (images) {
        // A sixel or iTerm2 image reaching the last row would scroll the
        // screen as the cursor moves past it; kitty's stays where it is.
        const bool sixels = mode == PictureMode::sixels;
        const int rows = mode == PictureMode::kitty ? size.rows : size.rows - 1;
        layout = layoutImage(size.columns, rows, cellWidth, cellHeight, sixels ? answers_.sixelMaxWidth : 0,
                             sixels ? answers_.sixelMaxHeight : 0, sixels ? sixelBand : 1);
        const OneBitImage image = pictureImage(raster_.data(), layout);
        const HeldSignals held;  // chafa's worker threads take no signal
        converted = picture_->image(image);
    } else {
        area = fitPicture(size.columns, size.rows, cellWidth, cellHeight);
        const HeldSignals held;
        converted = picture_->convert(raster_.data(), area, characters_.data());
    }
    out += hideCursor;
    if (mode == PictureMode::kitty) out += kittyDeleteImages;
    out += pictureColours;
    out += clearAll;
    if (images) {
        if (!converted.empty()) {
            out += cursorTo(layout.row + 1, layout.column + 1);
            out += converted;
        }
    } else {
        // Every row placed by itself: no line feed can scroll the screen.
        std::size_t at = 0;
        for (int row = 1; at <= converted.size() && row <= size.rows; ++row) {
            std::size_t end = converted.find('\n', at);
            if (end == std::string::npos) end = converted.size();
            out += cursorTo(row, 1);
            out.append(converted, at, end - at);
            at = end + 1;
        }
    }
    drawnRaster_ = raster_;
    drawnText_.valid = false;
    showing_ = Showing::picture;
    out += plotDrawn(readout_, images ? imagePlace(layout, cellWidth, cellHeight, size.columns, size.rows)
                                      : symbolsPlace(area, size.columns, size.rows));
}

void TerminalDisplay::takeDecodedKeys() {
    if (termkey_ == nullptr) return;
    for (;;) {
        TermKeyKey key;
        const TermKeyResult result = termkey_getkey(termkey_, &key);
        partialKey_ = result == TERMKEY_RES_AGAIN;
        if (result == TERMKEY_RES_EOF) {
            // A terminal in raw mode has no key for an end: it hung up.
            inputEnded_ = true;
            noteFailure("the terminal hung up");
        }
        if (result != TERMKEY_RES_KEY) return;
        if (suspendKey_ != 0 && isControlCharacter(key, static_cast<unsigned char>(suspendKey_))) {
            // Not a key for the program: the resume's notice redraws.
            stopProcessGroup();
            continue;
        }
        if (key.type == TERMKEY_TYPE_UNKNOWN_CSI) {
            takeAnswer(key);
            continue;
        }
        if (key.type == TERMKEY_TYPE_MOUSE) {
            followMouse(key);
            continue;
        }
        if (const std::optional<Key> decoded = keyFromTermKey(key)) typed_.push_back(*decoded);
    }
}

// A mouse report is never a key: it moves the readout, while there is one.
void TerminalDisplay::followMouse(const TermKeyKey& key) {
    TermKeyMouseEvent event{};
    int button = 0, line = 0, column = 0;
    if (termkey_interpret_mouse(termkey_, &key, &event, &button, &line, &column) != TERMKEY_RES_KEY) return;
    if (outputTty_) writeOut(pointerAt(readout_, line, column));
}

void TerminalDisplay::readInput() {
    unsigned char bytes[512];
    const ssize_t n = read(inputFd, bytes, sizeof bytes);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
        inputEnded_ = true;
        if (termkey_ != nullptr) {
            // A terminal in raw mode has no key for an end: it hung up.
            noteFailure(n == 0 ? std::string("the terminal hung up")
                               : std::string("cannot read from the terminal: ") + std::strerror(errno));
        }
        return;
    }
    if (termkey_ != nullptr) {
        // The terminal's answers come out first; libtermkey decodes the rest.
        std::string keys;
        if (n > 0) answerScanner_.feed({reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n)}, answers_, keys);
        if (!keys.empty()) termkey_push_bytes(termkey_, keys.data(), keys.size());
        partialSince_ = Clock::now();
        takeDecodedKeys();
        return;
    }
    for (ssize_t i = 0; i < n; ++i) {
        if (const std::optional<Key> key = keyFromStreamByte(stream_, bytes[i])) typed_.push_back(*key);
    }
}

// Waits until a key (or the end of input) can be delivered, or timeoutMs
// passed (negative: no limit). Blocks in poll(): no time is spent while
// nothing happens. A resize meanwhile redraws the screen at once.
bool TerminalDisplay::fillQueue(int timeoutMs) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        takeDecodedKeys();
        if (!typed_.empty() || inputEnded_) return true;
        const Clock::time_point now = Clock::now();
        const Clock::time_point forceAt = partialSince_ + std::chrono::milliseconds(escapeWaitMs);
        if (answerScanner_.holding() && now >= forceAt) {
            // Nothing completed the escape sequence: typed keys after all.
            const std::string held = answerScanner_.release();
            termkey_push_bytes(termkey_, held.data(), held.size());
            takeDecodedKeys();
            continue;
        }
        if (partialKey_ && now >= forceAt) {
            // Nothing followed the Esc in time: it is a key of its own.
            TermKeyKey key;
            if (termkey_getkey_force(termkey_, &key) == TERMKEY_RES_KEY) {
                if (const std::optional<Key> decoded = keyFromTermKey(key)) typed_.push_back(*decoded);
            }
            partialKey_ = false;
            continue;
        }
        if (timeoutMs > 0 && now >= deadline) return false;
        int waitMs = timeoutMs < 0 ? -1 : millisecondsUntil(deadline, now);
        // A poll (timeout 0) only looks; a wait also ends when an Esc is due.
        if ((partialKey_ || answerScanner_.holding()) && timeoutMs != 0) {
            const int forceMs = millisecondsUntil(forceAt, now);
            waitMs = waitMs < 0 ? forceMs : std::min(waitMs, forceMs);
        }
        pollfd fds[2] = {{inputFd, POLLIN, 0}, {resizeNoticeFd(), POLLIN, 0}};
        const int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, waitMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            inputEnded_ = true;
            return true;
        }
        if (fds[1].fd >= 0 && (fds[1].revents & POLLIN) != 0 && takeResizeNotice()) {
            // Resized, or continued after a stop: everything is drawn again,
            // by the same path as a present.
            showing_ = Showing::nothing;
            if (havePresented_ && outputTty_) draw();
        }
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) {
            readInput();
            continue;
        }
        if (timeoutMs == 0) return false;
    }
}

Key TerminalDisplay::readKey(int timeoutMs) {
    drawPending();
    if (!fillQueue(timeoutMs)) return Key{};
    if (typed_.empty()) return Key{KeyKind::endOfInput, 0};
    const Key key = typed_.front();
    typed_.pop_front();
    return key;
}

void TerminalDisplay::waitForInput(int timeoutMs) {
    drawPending();
    fillQueue(timeoutMs);
}

void TerminalDisplay::discardTypedKeys() {
    typed_.clear();
    if (termkey_ == nullptr) return;
    tcflush(inputFd, TCIFLUSH);
    answerScanner_.release();
    TermKeyKey key;
    while (termkey_getkey_force(termkey_, &key) == TERMKEY_RES_KEY) {
    }
    partialKey_ = false;
}

void TerminalDisplay::bell() {
    if (outputTty_) writeOut("\a");
}

void TerminalDisplay::pause(int milliseconds) {
    drawPending();
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TerminalDisplay::showReadout(const ReadoutTable& table) {
    if (outputTty_ && inputTty_) writeOut(tableCame(readout_, table));
}

void TerminalDisplay::returnToStartMode(const TextScreen& text, const GraphicsScreen*) {
    giveBack();
    // Written to a file or a pipe, the run leaves the text screen as text.
    if (!outputTty_) writeOut(plainTextRows(text));
}

}  // namespace

std::unique_ptr<Display> openTerminalDisplay(std::string& whyNot) {
    auto display = std::make_unique<TerminalDisplay>(isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1);
    if (!display->open(whyNot)) return nullptr;
    return display;
}

}  // namespace bodeplot
