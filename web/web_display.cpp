#include "web/web_display.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "core/utf8.h"
#include "platform/kit/picture_name.h"
#include "platform/kit/screen_picture.h"
#include "platform/kit/shown_name.h"

namespace bodeplot {

namespace {

// The page's side of the display (web/page.js): Module.page. The bodies
// are the page's JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, pagePaint, (const std::uint32_t* pixels, int graphics, int barX, int barY, int barWidth, int barHeight), {
    Module.page.paint(pixels, graphics, barX, barY, barWidth, barHeight);
});
// The title, and the readout in it alone ("" without one).
EM_JS(void, pageTitle, (const char* title, const char* readout), {
    Module.page.title(UTF8ToString(title), UTF8ToString(readout));
});
// Where the run waits: 0 at the prompt, 1 in a plot, 2 at a report.
EM_JS(void, pagePlace, (int place), { Module.page.place(place); });
EM_JS(void, pageBell, (), { Module.page.bell(); });
EM_JS(void, pagePlotShown, (int shown), { Module.page.plotShown(shown); });
EM_JS(void, pageText, (const char* text, int cursorRow), { Module.page.text(UTF8ToString(text), cursorRow); });
EM_JS(void, pageShown, (const char* name), { Module.page.shown(UTF8ToString(name)); });
// Suspends the run until the page wakes it (a key, a file) or the time is
// up; a negative time never runs out.
EM_ASYNC_JS(void, pageWait, (int timeoutMs), {
    await new Promise((resolve) => {
        let timer = null;
        Module.page.wake = () => {
            Module.page.wake = null;
            if (timer !== null) clearTimeout(timer);
            resolve();
        };
        if (timeoutMs >= 0) timer = setTimeout(Module.page.wake, timeoutMs);
    });
});
// clang-format on

}  // namespace

// The canvas's size: the screen at scale 1.
constexpr int canvasWidth = 640;
constexpr int canvasHeight = 400;

WebDisplay::WebDisplay()
    : pixels_(static_cast<std::size_t>(canvasWidth * canvasHeight), inPixelOrder(pictureBlack, PixelOrder::rgbaBytes)) {
    clearTextScreen(shownText_);
}

void WebDisplay::present(const TextScreen& text, const GraphicsScreen* graphics) {
    const bool graphicsMode = graphics != nullptr;
    bool changed = !presented_ || graphicsMode != graphicsMode_;
    bool cursorMoved = false;
    if (graphicsMode) {
        changed = changed || graphics->bits != shownBits_.bits;
        if (changed) shownBits_.bits = graphics->bits;
    } else {
        const bool textChanged = !presented_ || graphicsMode_ || text.cells != shownText_.cells;
        changed = changed || textChanged;
        cursorMoved = text.cursor.row != shownText_.cursor.row || text.cursor.column != shownText_.cursor.column;
        shownText_ = text;
        if (textChanged) pageText(screenText(text).c_str(), text.cursor.row);
    }
    if (graphicsMode != graphicsMode_ || !presented_) pagePlotShown(graphicsMode ? 1 : 0);
    presented_ = true;
    graphicsMode_ = graphicsMode;
    if (!changed && !cursorMoved) return;
    if (changed) {
        pixels_ = paintFitted(text, graphics, fitScreen(canvasWidth, canvasHeight), PixelOrder::rgbaBytes);
    }
    // The page blinks the cursor's bar, from the moment it is shown.
    const PixelRect bar = graphicsMode ? PixelRect{0, 0, 0, 0} : cursorBar(text.cursor);
    pagePaint(pixels_.data(), graphicsMode ? 1 : 0, bar.x, 2 * bar.y, bar.width, 2 * bar.height);
}

// The plot again, with the columns of a drag under way inverted.
void WebDisplay::paintShown() {
    if (!graphicsMode_) return;
    GraphicsScreen shown = shownBits_;
    invertDragged(view_, shown.bits.data());
    pixels_ = paintFitted(shownText_, &shown, fitScreen(canvasWidth, canvasHeight), PixelOrder::rgbaBytes);
    pagePaint(pixels_.data(), 1, 0, 0, 0, 0);
}

bool WebDisplay::choose(const std::optional<BandChoice>& choice) {
    if (!choice || !graphicsMode_) return false;
    queueBand(queue_, *choice);
    return true;
}

bool WebDisplay::zoomAt(int x, int steps) { return choose(zoomBand(view_, x, steps)); }
bool WebDisplay::pan(int quarters) { return choose(panBand(view_, quarters)); }
bool WebDisplay::showWhole() {
    bool dragGone = false;
    const std::optional<BandChoice> whole = backToWhole(view_, dragGone);
    if (dragGone) paintShown();
    return choose(whole);
}

void WebDisplay::beginDragAt(int x, int y) {
    if (graphicsMode_ && beginDrag(view_, x, y)) paintShown();
}

void WebDisplay::moveDragTo(int x) {
    if (moveDrag(view_, x)) paintShown();
}

bool WebDisplay::endDragAt(int x) {
    if (!view_.dragFrom) return false;
    const std::optional<BandChoice> choice = endDrag(view_, x);
    paintShown();
    return choose(choice);
}

std::optional<FrequencyBand> WebDisplay::shownBand() const {
    if (!view_.band || view_.band->whole) return std::nullopt;
    return FrequencyBand{view_.band->low, view_.band->high};
}

void WebDisplay::showBand(const ShownBand& band) {
    // A plot drawn again for a band chosen on it: the figures follow.
    const bool redrawn = view_.table.has_value();
    viewBandShown(view_, band);
    if (bandShown(readout_, band)) showPageTitle();
    if (redrawn && graphicsMode_) pagePlotShown(1);
}

void WebDisplay::waitFor(int timeoutMs, bool forKey) {
    const int place = graphicsMode_ ? 1 : reportWaiting_ ? 2 : 0;
    if (place != place_) pagePlace(place);
    place_ = place;
    const double start = emscripten_get_now();
    for (;;) {
        if (forKey && !queue_.keys.empty()) return;
        int wait = -1;
        if (timeoutMs >= 0) {
            const double elapsed = emscripten_get_now() - start;
            if (elapsed >= timeoutMs) return;
            wait = std::max(1, timeoutMs - static_cast<int>(elapsed));
        }
        pageWait(wait);
    }
}

Key WebDisplay::readKey(int timeoutMs) {
    if (timeoutMs != 0) waitFor(timeoutMs, true);
    return takeKey(queue_);
}

void WebDisplay::waitForInput(int timeoutMs) { waitFor(timeoutMs, true); }

void WebDisplay::discardTypedKeys() { bodeplot::discardTypedKeys(queue_); }

void WebDisplay::bell() { pageBell(); }

// Only a report pauses on the text screen: it waits for a key after.
void WebDisplay::pause(int milliseconds) {
    if (!graphicsMode_) reportWaiting_ = true;
    waitFor(std::max(milliseconds, 0), false);
}

bool WebDisplay::redirected() const { return false; }

void WebDisplay::returnToStartMode(const TextScreen&, const GraphicsScreen*) {
    reportWaiting_ = false;
    if (runOver(readout_)) showPageTitle();
    // The next run may be the run of one file, which names none in the title.
    readout_.name = "bodeplot";
    readout_.fileNamePart = "bodeplot";
    readout_.fileName.clear();
    viewGone(view_);
    pageShown("");
    discardTypedKeys();
}

// The pointer may be over the plot already.
void WebDisplay::showReadout(const ReadoutTable& table) {
    tableShown(readout_, table);
    viewTableShown(view_, table);
    if (readoutTitleAt(readout_, pointer_)) showPageTitle();
}

void WebDisplay::showFile(const ShownFile& file) {
    reportWaiting_ = false;
    viewGone(view_);
    if (fileShown(readout_, file)) showPageTitle();
    pageShown(shownFileName(file).c_str());
}

std::string WebDisplay::plotPictureName() const {
    return pictureName(graphicsMode_ ? readout_.fileName : std::string(), readout_.fileTyped);
}

std::vector<std::uint32_t> WebDisplay::fittedPicture(int width, int height) const {
    return paintFitted(shownText_, graphicsMode_ ? &shownBits_ : nullptr, ScreenFit{width, height, 0},
                       PixelOrder::rgbaBytes);
}

void WebDisplay::type(Key key) { queue_.keys.push_back(key); }

void WebDisplay::drop(std::string path) { queueDrop(queue_, std::move(path)); }

void WebDisplay::pointAt(int x, int y, bool onScreen) {
    pointer_.reset();
    if (onScreen) pointer_ = ScreenPixel{x, y};
    if (readoutTitleAt(readout_, pointer_)) showPageTitle();
}

void WebDisplay::showPageTitle() {
    const std::optional<Readout> shown = pointedReadout(readout_, pointer_);
    pageTitle(readout_.title.c_str(), shown ? readoutLine(*shown).c_str() : "");
}

std::string screenText(const TextScreen& text) {
    std::string out;
    for (const auto& row : text.cells) {
        std::size_t length = row.size();
        while (length > 0 && (row[length - 1] == ' ' || row[length - 1] == '\0')) --length;
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = static_cast<unsigned char>(row[i]);
            if (c < 0x20) {
                out += ' ';
            } else {
                appendUtf8(out, c);
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace bodeplot
