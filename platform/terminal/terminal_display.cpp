#include "platform/terminal/terminal_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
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

#include "drive/printable_name.h"
#include "platform/kit/plot_view.h"
#include "platform/kit/screen_picture.h"
#include "platform/terminal/terminal_capability.h"
#include "platform/terminal/terminal_image.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_legibility.h"
#include "platform/terminal/terminal_mouse.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_query.h"
#include "platform/terminal/terminal_signals.h"
#include "platform/terminal/terminal_text.h"
#include "screen/graphics_screen.h"
#include "screen/text_render.h"
#include "screen/text_screen.h"

extern char** environ;

namespace bodeplot {

namespace {

using Clock = std::chrono::steady_clock;

// How long the start waits for the terminal's answers to its queries: a
// terminal that answers does so within a few milliseconds, even over a
// network; one that does not costs no more than this.
constexpr int answerWaitMs = 100;
// Sixel images are drawn in bands of six pixel rows.
constexpr int sixelBand = 6;

// A cell's size in pixels when the terminal does not tell: only the ratio
// matters for symbols, the size too for images.
// A terminal that takes no byte of output for this long is stuck: the run
// ends with the failure to write.
constexpr int stuckOutputMs = 10000;

// The terminal on `fd` opened once more, for writing without blocking; -1
// when it cannot be.
int openOwnOutput(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int own = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (own < 0) return -1;
    struct stat a {
    }, b{};
    if (isatty(own) != 1 || fstat(own, &a) != 0 || fstat(fd, &b) != 0 || a.st_rdev != b.st_rdev) {
        ::close(own);
        return -1;
    }
    return own;
}

constexpr int defaultCellWidth = 10;
// The black cells around an image, on each side.
constexpr int imageMarginCells = 1;
// Every character the text screen can show but the blank.
constexpr std::string_view everyGlyph =
    "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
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
    int cellWidth = 0;  // pixels, 0 when unknown
    int cellHeight = 0;
    bool operator==(const TerminalSize&) const = default;
};

enum class Showing { nothing, text, notice, picture, textPicture };

class TerminalDisplay final : public Display {
public:
    TerminalDisplay(bool inputIsTerminal, bool outputIsTerminal)
        : inputTty_(inputIsTerminal), outputTty_(outputIsTerminal), input_(inputFd, inputIsTerminal, failure_) {}
    ~TerminalDisplay() override {
        giveBack();
        if (writeFd_ >= 0) ::close(writeFd_);
    }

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
    void showFile(const ShownFile& file) override;
    void showBand(const ShownBand& band) override;
    BandChoice chosenBand() const override { return chosen_; }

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
    bool textAsPicture(const TerminalSize& size) const;
    ImageLayout imageLayout(const TerminalSize& size) const;
    void drawPicture(const TerminalSize& size, std::string& out, bool plot);
    void askTerminal(bool askCellSize);
    void askSixelGeometryAgain();
    bool awaitInput(int timeoutMs);
    // A mouse report's gesture on the plot.
    void gesture(const PointerReport& report);
    void choose(const std::optional<BandChoice>& choice);

    bool inputTty_;
    bool outputTty_;
    // The terminal opened once more for writing, without blocking: a mode
    // of this program's own, which no shell shares. -1 where it cannot be
    // opened so; standard output is then made non-blocking for each write.
    int writeFd_ = -1;
    bool utf8_ = false;
    bool armed_ = false;
    bool outputBroken_ = false;
    bool sixelGeometryAsked_ = false;  // the terminal told its largest sixel at the start
    std::string failure_;
    TerminalInput input_;

    // The screens as last presented, kept to draw again after a resize.
    bool havePresented_ = false;
    bool graphicsMode_ = false;
    const GraphicsScreen* pendingGraphics_ = nullptr;  // presented, drawn at the next wait
    bool pendingText_ = false;  // the text screen presented, to be drawn as a picture at the next wait
    std::array<char, screenRows * screenColumns> characters_{};
    TextScreen text_;
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> raster_{};
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> textRaster_{};  // the text screen drawn as a picture

    // What the terminal shows.
    Showing showing_ = Showing::nothing;
    TerminalSize drawnSize_;
    DrawnText drawnText_;
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> drawnRaster_{};
    std::optional<TerminalPicture> picture_;
    TerminalReadout readout_;
    // Keys typed while the notice shows, held until the screen fits again.
    std::deque<Key> heldKeys_;
    bool endedBehindNotice_ = false;  // q or Ctrl+C typed behind the notice
    // The band shown and the gestures that change it, the bands chosen not
    // yet taken, and the last press of the left button (for a double-click).
    PlotView view_;
    std::deque<BandChoice> choices_;
    BandChoice chosen_;
    std::optional<std::pair<Clock::time_point, std::pair<int, int>>> lastPress_;
    // The plot as it shows: with the columns of a drag inverted.
    std::array<std::uint8_t, rasterRowBytes * rasterHeight> shownRaster_{};
};

bool TerminalDisplay::open(std::string& whyNot) {
    // A terminal that cannot place its cursor would print every escape
    // sequence as text: it is sent none, and told what shows the plot
    // without one.
    const char* term = std::getenv("TERM");
    if (outputTty_ && !addressesCursor(term)) {
        whyNot = "the terminal (TERM=" + printableName(term) +
                 ") cannot move its cursor; -o PATH writes the plot as a picture, --info prints its figures, --csv its "
                 "points";
        return false;
    }
    utf8_ = localeIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    PictureMode mode = PictureMode::symbols;
    if (outputTty_) {
        picture_.emplace(environ, utf8_);
        mode = picture_->mode();
    }
    termios saved{};
    const bool haveModes = inputTty_ && tcgetattr(inputFd, &saved) == 0;
    if (outputTty_) writeFd_ = openOwnOutput(outputFd);
    // Armed before anything changes, so that a signal from here on finds
    // the way back.
    if (!armTerminalRestore(outputTty_ ? (writeFd_ >= 0 ? writeFd_ : outputFd) : -1, inputFd,
                            haveModes ? &saved : nullptr, outputTty_ ? resetSequenceFor(mode) : std::string(),
                            whyNot)) {
        return false;
    }
    armed_ = true;
    if (!input_.open(haveModes ? &saved : nullptr, whyNot)) {
        giveBack();
        return false;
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
            const bool pixelSize = ioctl(outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0 &&
                                   believablePixels(ws.ws_xpixel, ws.ws_ypixel) &&
                                   believableCell(ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row);
            askTerminal(!pixelSize);
            picture_->setMode(pictureModeFromAnswers(input_.answers(), mode));
        }
        if (picture_->mode() != mode) setTerminalResetSequence(resetSequenceFor(picture_->mode()));
    }
    return true;
}

// Writes the queries and reads until the last one is answered, or for
// answerWaitMs at most. Keys typed meanwhile stay typed.
void TerminalDisplay::askTerminal(bool askCellSize) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(answerWaitMs);
    writeOut(terminalQueries(askCellSize));
    if (!input_.awaitAttributes(deadline)) return;
    TerminalAnswers& answers = input_.answers();
    if (answers.sixels && !answers.kitty) {
        writeOut(sixelGeometryQuery());
        sixelGeometryAsked_ = true;
        input_.awaitAttributes(deadline);
        answers.attributesSeen = true;
    }
}

// The largest sixel grows with the window in some terminals (xterm): asked
// again after a resize and after a continue, so that a window made larger
// gets a larger picture. An answer that does not come in time leaves the
// one before.
void TerminalDisplay::askSixelGeometryAgain() {
    if (!sixelGeometryAsked_ || picture_->mode() != PictureMode::sixels) return;
    TerminalAnswers& answers = input_.answers();
    const int width = answers.sixelMaxWidth, height = answers.sixelMaxHeight;
    answers.sixelMaxWidth = answers.sixelMaxHeight = 0;
    writeOut(sixelGeometryQuery());
    if (!input_.awaitAttributes(Clock::now() + std::chrono::milliseconds(answerWaitMs))) {
        answers.sixelMaxWidth = width;
        answers.sixelMaxHeight = height;
    }
    answers.attributesSeen = true;
}

void TerminalDisplay::giveBack() {
    // The reset sequence ends the mouse reports; the table is gone with the run.
    readout_ = TerminalReadout{};
    input_.close();
    if (armed_) {
        // A terminal that took nothing for long gets one try, no more wait.
        restoreTerminalAndDisarm(outputBroken_ ? 0 : stuckOutputMs);
        armed_ = false;
    }
}

void TerminalDisplay::writeOut(std::string_view bytes) {
    const int fd = writeFd_ >= 0 ? writeFd_ : outputFd;
    // A terminal gets no blocking write: one that takes nothing for
    // stuckOutputMs (flow control held, a multiplexer that stopped reading)
    // ends the run, as one that is gone does.
    const int flags = outputTty_ && writeFd_ < 0 ? fcntl(fd, F_GETFL) : -1;
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    Clock::time_point lastTaken = Clock::now();
    while (!bytes.empty() && !outputBroken_) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            lastTaken = Clock::now();
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                lastTaken + std::chrono::milliseconds(stuckOutputMs) - Clock::now());
            if (left.count() <= 0) {
                outputBroken_ = true;
                input_.end();
                noteFailure(std::string(outputTty_ ? "cannot write to the terminal: " : "cannot write the screen: ") +
                            "nothing taken for " + std::to_string(stuckOutputMs / 1000) + " s");
                break;
            }
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, static_cast<int>(left.count()));
        } else {
            // The terminal is gone (a hang-up, an I/O error) or the file
            // is full: nothing more can be shown, and the run ends.
            outputBroken_ = true;
            input_.end();
            noteFailure(std::string(outputTty_ ? "cannot write to the terminal: " : "cannot write the screen: ") +
                        (n < 0 ? std::strerror(errno) : "nothing written"));
        }
    }
    if (flags >= 0 && (flags & O_NONBLOCK) == 0) fcntl(fd, F_SETFL, flags);
}

TerminalSize TerminalDisplay::querySize() const {
    TerminalSize size;
    winsize ws{};
    if (ioctl(outputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        size.columns = ws.ws_col;
        size.rows = ws.ws_row;
        // An absurd pixel size is no answer: the cells alone count then.
        if (believablePixels(ws.ws_xpixel, ws.ws_ypixel) &&
            believableCell(ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row)) {
            size.cellWidth = ws.ws_xpixel / ws.ws_col;
            size.cellHeight = ws.ws_ypixel / ws.ws_row;
        }
    }
    const TerminalAnswers& answers = input_.answers();
    if (size.cellWidth == 0 && answers.cellWidth > 0) {
        size.cellWidth = answers.cellWidth;
        size.cellHeight = answers.cellHeight;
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
    // The text screen as a picture likewise: one picture for a burst of
    // changes, such as a report's lines.
    pendingText_ = graphics == nullptr && textAsPicture(querySize());
    if (pendingGraphics_ == nullptr && !pendingText_) draw();
}

// Where the text screen does not fit as text, a terminal that shows
// pictures shows it as one, where it is large enough for every character
// to stay apart from every other: any of them may be typed.
bool TerminalDisplay::textAsPicture(const TerminalSize& size) const {
    if (!picture_ || picture_->mode() == PictureMode::symbols ||
        (size.columns >= minimumTextColumns && size.rows >= minimumTextRows)) {
        return false;
    }
    const ImageLayout layout = imageLayout(size);
    return layout.screenWidth > 0 && glyphsStayApart(everyGlyph, layout.screenWidth, layout.screenHeight);
}

// Where an image of the screen goes: inside a cell of black all round, so
// that no theme's border or colours meet the screen's edge. The last row
// stays free with it: a sixel or iTerm2 image reaching it would scroll the
// screen as the cursor moves past it.
ImageLayout TerminalDisplay::imageLayout(const TerminalSize& size) const {
    const bool sixels = picture_->mode() == PictureMode::sixels;
    const TerminalAnswers& answers = input_.answers();
    ImageLayout layout =
        layoutImage(size.columns - 2 * imageMarginCells, size.rows - 2 * imageMarginCells,
                    size.cellWidth > 0 ? size.cellWidth : defaultCellWidth,
                    size.cellHeight > 0 ? size.cellHeight : defaultCellHeight, sixels ? answers.sixelMaxWidth : 0,
                    sixels ? answers.sixelMaxHeight : 0, sixels ? sixelBand : 1);
    layout.column += imageMarginCells;
    layout.row += imageMarginCells;
    return layout;
}

void TerminalDisplay::drawPending() {
    if (pendingText_) {
        pendingText_ = false;
        draw();
    }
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
    const bool textPicture = !graphicsMode_ && textAsPicture(size);
    if (graphicsMode_ || textPicture) {
        shownRaster_ = raster_;
        if (graphicsMode_) invertDragged(view_, shownRaster_.data());
        if (textPicture) {
            // The text screen in the pixels the window shows, the cursor's
            // bar lit.
            renderTextScreen(text_, textRaster_.data());
            const PixelRect bar = cursorBar(text_.cursor);
            for (int y = bar.y; y < bar.y + bar.height; ++y) {
                for (int x = bar.x; x < bar.x + bar.width; ++x) {
                    const RasterBit bit = rasterBit(x, y, rasterRowBytes);
                    textRaster_[bit.byte] = static_cast<std::uint8_t>(textRaster_[bit.byte] | bit.mask);
                }
            }
        }
        const Showing wanted = textPicture ? Showing::textPicture : Showing::picture;
        if (showing_ != wanted || drawnRaster_ != (textPicture ? textRaster_ : shownRaster_)) {
            drawPicture(size, out, !textPicture);
            const PictureMode mode = picture_->mode();
            if (mode != PictureMode::symbols) {
                setTerminalResetSequence(resetSequenceFor(mode, true));
                writeOut(out);
                setTerminalResetSequence(resetSequenceFor(mode));
                return;
            }
        }
    } else if (size.columns < minimumTextColumns || size.rows < minimumTextRows) {
        if (showing_ != Showing::notice) out = smallTerminalNotice(size.columns, size.rows);
        showing_ = Showing::notice;
    } else {
        if (showing_ != Showing::text) {
            out += textColours;
            out += clearAll;
            drawnText_.valid = false;
            showing_ = Showing::text;
        }
        const int rows = std::min(size.rows, screenRows);
        out += textScreenUpdate(drawnText_, text_, utf8_, textViewTop(text_.cursor.row, rows), rows);
    }
    writeOut(out);
}

void TerminalDisplay::drawPicture(const TerminalSize& size, std::string& out, bool plot) {
    const PictureMode mode = picture_->mode();
    const int cellWidth = size.cellWidth > 0 ? size.cellWidth : defaultCellWidth;
    const int cellHeight = size.cellHeight > 0 ? size.cellHeight : defaultCellHeight;
    std::string converted;
    ImageLayout layout;
    if (mode != PictureMode::symbols) layout = imageLayout(size);
    // An image too small for the plot's characters to stay apart gives way
    // to symbols, which print them as text (the text screen's picture
    // never comes so small: see textAsPicture).
    const bool images =
        mode != PictureMode::symbols &&
        (!plot || glyphsStayApart(usedGlyphs(characters_.data()), layout.screenWidth, layout.screenHeight));
    SymbolLayout symbols;
    if (images) {
        const OneBitImage image = pictureImage(plot ? shownRaster_.data() : textRaster_.data(), layout);
        const HeldSignals held;  // chafa's worker threads take no signal
        converted = picture_->image(image, screenForeground(plot));
    } else {
        symbols =
            layoutSymbols(size.columns, size.rows, cellWidth, cellHeight, shownRaster_.data(), characters_.data());
        const HeldSignals held;
        converted = picture_->convertLaidOut(shownRaster_.data(), symbols, characters_.data());
    }
    out += hideCursor;
    if (mode == PictureMode::kitty) out += kittyDeleteImages;
    out += pictureColours;
    if (images) out += screenBlackBackground;
    out += clearAll;
    if (images) {
        if (!converted.empty()) {
            out += cursorTo(layout.row + 1, layout.column + 1);
            out += converted;
        }
    } else {
        // Every row placed by itself: no line feed can scroll the screen.
        std::size_t at = 0;
        for (int row = symbols.row + 1; at <= converted.size() && row <= size.rows; ++row) {
            std::size_t end = converted.find('\n', at);
            if (end == std::string::npos) end = converted.size();
            out += cursorTo(row, symbols.column + 1);
            out.append(converted, at, end - at);
            at = end + 1;
        }
    }
    drawnRaster_ = plot ? shownRaster_ : textRaster_;
    drawnText_.valid = false;
    showing_ = plot ? Showing::picture : Showing::textPicture;
    if (!plot) return;
    out += plotDrawn(readout_, images ? imagePlace(layout, cellWidth, cellHeight, size.columns, size.rows)
                                      : symbolsPlace(symbols, size.columns, size.rows));
}

// Waits until a key (or the end of input) can be delivered, or timeoutMs
// passed (negative: no limit; 0: only looks). A resize meanwhile, or a
// resume after a stop, draws the screen again at once; a mouse report
// moves the readout.
bool TerminalDisplay::awaitInput(int timeoutMs) {
    std::optional<Clock::time_point> deadline;
    if (timeoutMs >= 0) deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (endedBehindNotice_ || (!heldKeys_.empty() && showing_ != Showing::notice)) return true;
        switch (input_.wait(deadline)) {
            case InputEvent::key:
                // Behind the notice nothing shows what a key does: keys are
                // held for the screen, but q and Ctrl+C, which end the run.
                if (showing_ != Showing::notice) return true;
                while (const std::optional<Key> key = input_.takeKey()) {
                    if (key->kind == KeyKind::breakKey ||
                        (key->kind == KeyKind::character && (key->code == 'q' || key->code == 'Q'))) {
                        endedBehindNotice_ = true;
                    }
                    heldKeys_.push_back(*key);
                }
                break;
            case InputEvent::ended: return true;
            case InputEvent::timedOut: return false;
            case InputEvent::resized:
                // Everything is drawn again, by the same path as a present.
                showing_ = Showing::nothing;
                if (outputTty_ && inputTty_) askSixelGeometryAgain();
                if (havePresented_ && outputTty_) draw();
                break;
            case InputEvent::pointer:
                while (const std::optional<PointerReport> report = input_.takePointer()) {
                    if (outputTty_) writeOut(pointerAt(readout_, report->row, report->column));
                    gesture(*report);
                }
                if (!choices_.empty()) return true;
                break;
        }
    }
}

Key TerminalDisplay::readKey(int timeoutMs) {
    drawPending();
    if (choices_.empty() && !awaitInput(timeoutMs)) return Key{};
    if (endedBehindNotice_) return Key{KeyKind::endOfInput, 0};
    if (!heldKeys_.empty() && showing_ != Showing::notice) {
        const Key key = heldKeys_.front();
        heldKeys_.pop_front();
        return key;
    }
    if (!choices_.empty()) {
        chosen_ = choices_.front();
        choices_.pop_front();
        return Key{KeyKind::bandChosen, 0};
    }
    if (const std::optional<Key> key = input_.takeKey()) return *key;
    return Key{KeyKind::endOfInput, 0};
}

void TerminalDisplay::waitForInput(int timeoutMs) {
    drawPending();
    awaitInput(timeoutMs);
}

void TerminalDisplay::discardTypedKeys() {
    heldKeys_.clear();
    input_.discardTypedKeys();
    choices_.clear();
}

void TerminalDisplay::bell() {
    if (outputTty_) writeOut("\a");
}

void TerminalDisplay::pause(int milliseconds) {
    drawPending();
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TerminalDisplay::showReadout(const ReadoutTable& table) {
    viewTableShown(view_, table);
    if (outputTty_ && inputTty_) writeOut(tableCame(readout_, table));
}

void TerminalDisplay::showBand(const ShownBand& band) {
    viewBandShown(view_, band);
    const std::string sequence = bandCame(readout_, band);
    if (outputTty_ && inputTty_) writeOut(sequence);
}

void TerminalDisplay::choose(const std::optional<BandChoice>& choice) {
    if (choice) choices_.push_back(*choice);
}

// How soon a second press of the left button on the same cell makes a
// double-click.
constexpr auto doubleClickTime = std::chrono::milliseconds(400);

void TerminalDisplay::gesture(const PointerReport& report) {
    using Action = PointerReport::Action;
    if (!viewShowsPlot(view_)) return;
    const std::optional<ScreenPixel> at = cellPixel(readout_, report.row, report.column);
    const bool dragging = view_.dragFrom.has_value();
    switch (report.action) {
        case Action::press: {
            bool dragGone = false;  // the columns are drawn plain again below
            if (report.button == 3) {
                choose(backToWhole(view_, dragGone));
                break;
            }
            if (report.button != 1) break;
            const Clock::time_point now = Clock::now();
            const std::pair<int, int> cell{report.row, report.column};
            if (lastPress_ && lastPress_->second == cell && now - lastPress_->first <= doubleClickTime) {
                lastPress_.reset();
                choose(backToWhole(view_, dragGone));
                break;
            }
            lastPress_ = {now, cell};
            if (at) beginDrag(view_, at->x, at->y);
            break;
        }
        case Action::motion:
            if (dragging && at) moveDrag(view_, at->x);
            break;
        case Action::release:
            // Released off the picture, the drag ends where it was last.
            if (dragging) choose(endDrag(view_, at ? at->x : view_.dragTo));
            break;
        case Action::wheel:
            if ((report.button == 4 || report.button == 5) && !report.shift) {
                if (at && onPlot(view_, at->x, at->y)) choose(zoomBand(view_, at->x, report.button == 4 ? 1 : -1));
            } else {
                // Shift+wheel down, as the wheel to the right, pans to higher frequencies.
                choose(panBand(view_, report.button == 5 || report.button == 7 ? 1 : -1));
            }
            break;
    }
    // The inverted columns follow the drag.
    if ((dragging || view_.dragFrom) && graphicsMode_ && outputTty_ && pendingGraphics_ == nullptr) draw();
}

void TerminalDisplay::showFile(const ShownFile& file) {
    viewGone(view_);
    choices_.clear();
    const std::string sequence = fileNamed(readout_, file);
    if (outputTty_) writeOut(sequence);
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
