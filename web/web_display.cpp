#include "web/web_display.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/window/window_picture.h"
#include "web/saved_name.h"

namespace bodeplot {

namespace {

// The page's side of the display (web/page.js): Module.page.
EM_JS(void, pagePaint, (const std::uint32_t* pixels, int graphics, int barX, int barY, int barWidth, int barHeight), {
    Module.page.paint(pixels, graphics, barX, barY, barWidth, barHeight);
});
EM_JS(void, pageTitle, (const char* title), { Module.page.title(UTF8ToString(title)); });
EM_JS(void, pageBell, (), { Module.page.bell(); });
EM_JS(void, pagePlotShown, (int shown), { Module.page.plotShown(shown); });
EM_JS(void, pageText, (const char* text, int cursorRow), { Module.page.text(UTF8ToString(text), cursorRow); });
EM_JS(void, pageShown, (const char* name), { Module.page.shown(UTF8ToString(name)); });
// Suspends the run until the page wakes it (a key, a picked file) or the
// time is up; a negative time never runs out.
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

}  // namespace

WebDisplay::WebDisplay() : pixels_(static_cast<std::size_t>(rasterWidth * rasterHeight * 2), pictureBlack) {
    clearTextScreen(shownText_);
}

void WebDisplay::present(const TextScreen& text, const GraphicsScreen* graphics) {
    const bool graphicsMode = graphics != nullptr;
    bool changed = !presented_ || graphicsMode != graphicsMode_;
    bool cursorMoved = false;
    if (graphicsMode) {
        changed = changed || graphics->bits != shownBits_.bits;
        if (changed) shownBits_.bits = graphics->bits;
        if (!graphicsMode_) {
            plotSource_ = promptAnswer(text);
            // With several files the title names the file already.
            if (name_ == "bodeplot") pageShown(plotSource_.c_str());
        }
    } else {
        const bool textChanged = !presented_ || graphicsMode_ || text.cells != shownText_.cells;
        changed = changed || textChanged;
        cursorMoved = text.cursor.row != shownText_.cursor.row || text.cursor.column != shownText_.cursor.column;
        shownText_ = text;
        plotSource_.clear();
        if (textChanged) pageText(screenText(text).c_str(), text.cursor.row);
    }
    if (graphicsMode != graphicsMode_ || !presented_) pagePlotShown(graphicsMode ? 1 : 0);
    presented_ = true;
    graphicsMode_ = graphicsMode;
    if (!changed && !cursorMoved) return;
    if (changed) {
        const std::vector<std::uint32_t> picture = paintPicture(text, graphics);
        for (int y = 0; y < rasterHeight; ++y) {
            const auto row = picture.begin() + static_cast<std::ptrdiff_t>(y) * rasterWidth;
            const auto shown = pixels_.begin() + static_cast<std::ptrdiff_t>(2 * y) * rasterWidth;
            std::copy(row, row + rasterWidth, shown);
            std::copy(row, row + rasterWidth, shown + rasterWidth);
        }
    }
    // The page blinks the cursor's bar, from the moment it is shown.
    const PixelRect bar = graphicsMode ? PixelRect{0, 0, 0, 0} : cursorBar(text.cursor);
    pagePaint(pixels_.data(), graphicsMode ? 1 : 0, bar.x, 2 * bar.y, bar.width, 2 * bar.height);
}

void WebDisplay::waitFor(int timeoutMs, bool forKey) {
    const double start = emscripten_get_now();
    for (;;) {
        if (forKey && !keys_.empty()) return;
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
    if (keys_.empty()) return Key{};
    const Key key = keys_.front();
    keys_.pop_front();
    if (key.kind == KeyKind::fileDropped) {
        droppedFile_ = std::move(drops_.front());
        drops_.pop_front();
    }
    return key;
}

void WebDisplay::waitForInput(int timeoutMs) { waitFor(timeoutMs, true); }

// A file put on the drive is no typed key: it stays.
void WebDisplay::discardTypedKeys() {
    std::erase_if(keys_, [](const Key& key) { return key.kind != KeyKind::fileDropped; });
}

void WebDisplay::bell() { pageBell(); }

void WebDisplay::pause(int milliseconds) { waitFor(std::max(milliseconds, 0), false); }

bool WebDisplay::redirected() const { return false; }

void WebDisplay::returnToStartMode(const TextScreen&, const GraphicsScreen*) {
    table_.reset();
    name_ = "bodeplot";
    setPageTitle(name_);
    pageShown("");
    discardTypedKeys();
}

// Another file's run begins: "bodeplot - a.dat (2 of 5)".
void WebDisplay::showTitle(const char* title) {
    table_.reset();
    name_ = title;
    setPageTitle(name_);
    constexpr std::string_view program = "bodeplot - ";
    pageShown(name_.starts_with(program) ? name_.c_str() + program.size() : name_.c_str());
}

// The pointer may be over the plot already.
void WebDisplay::showReadout(const ReadoutTable& table) {
    table_ = table;
    pointAt(pointer_.x, pointer_.y, pointerOnScreen_);
}

void WebDisplay::type(Key key) { keys_.push_back(key); }

void WebDisplay::drop(std::string path) {
    drops_.push_back(std::move(path));
    keys_.push_back(Key{KeyKind::fileDropped, 0});
}

void WebDisplay::pointAt(int x, int y, bool onScreen) {
    pointer_ = ScreenPixel{x, y};
    pointerOnScreen_ = onScreen;
    if (!table_) return;
    std::optional<Readout> shown;
    if (onScreen) shown = readoutAt(*table_, x, y);
    setPageTitle(readoutTitle(shown, name_));
}

void WebDisplay::setPageTitle(std::string title) {
    if (title == title_) return;
    title_ = std::move(title);
    pageTitle(title_.c_str());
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
            } else if (c < 0x80) {
                out += static_cast<char>(c);
            } else {
                out += static_cast<char>(0xC0 | (c >> 6));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace bodeplot
