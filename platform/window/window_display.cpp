#include "platform/window/window_display.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/screen_picture.h"
#include "platform/window/window_keys.h"
#include "platform/window/window_open.h"

namespace bodeplot {

namespace {

constexpr int blinkHalfPeriodMs = 500;

}  // namespace

WindowDisplay::WindowDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      pixels_(static_cast<std::size_t>(rasterWidth * rasterHeight), pictureBlack) {
    clearTextScreen(shownText_);
    uploadPicture();
    showFrame();
}

WindowDisplay::~WindowDisplay() { closeWindow(); }

void WindowDisplay::closeWindow() {
    if (window_ == nullptr) return;
    closeBell(bell_);
    SDL_StopTextInput();
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    quitVideo();
}

void WindowDisplay::present(const TextScreen& text, const GraphicsScreen* graphics) {
    if (window_ == nullptr) return;
    const bool graphicsMode = graphics != nullptr;
    bool pictureChanged = !presented_ || graphicsMode != graphicsMode_;
    bool cursorMoved = false;
    if (graphicsMode) {
        pictureChanged = pictureChanged || graphics->bits != shownBits_;
        if (pictureChanged) shownBits_ = graphics->bits;
    } else {
        pictureChanged = pictureChanged || text.cells != shownText_.cells;
        cursorMoved = text.cursor.row != shownText_.cursor.row || text.cursor.column != shownText_.cursor.column;
        shownText_ = text;
    }
    presented_ = true;
    graphicsMode_ = graphicsMode;
    if (pictureChanged) {
        pixels_ = paintPicture(text, graphics);
        uploadPicture();
    }
    if (pictureChanged || cursorMoved) {
        // A cursor that has just moved shows at once, as one expects while typing.
        blinkStart_ = SDL_GetTicks64();
        showFrame();
    }
}

void WindowDisplay::uploadPicture() {
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), rasterWidth * static_cast<int>(sizeof(std::uint32_t)));
}

bool WindowDisplay::cursorPhaseOn() const {
    return !graphicsMode_ && ((SDL_GetTicks64() - blinkStart_) / blinkHalfPeriodMs) % 2 == 0;
}

int WindowDisplay::msToBlinkToggle() const {
    return blinkHalfPeriodMs - static_cast<int>((SDL_GetTicks64() - blinkStart_) % blinkHalfPeriodMs);
}

void WindowDisplay::updateLayout() {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    layout_ = layoutWindow(windowWidth, windowHeight, outputWidth, outputHeight);
}

void WindowDisplay::renderFrame() {
    updateLayout();
    const int s = layout_.scale;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture{layout_.left, layout_.top, shownWidth * s, shownHeight * s};
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    cursorDrawn_ = presented_ && cursorPhaseOn();
    if (cursorDrawn_) {
        const PixelRect bar = cursorBar(shownText_.cursor);
        const SDL_Rect shown{layout_.left + s * bar.x, layout_.top + 2 * s * bar.y, s * bar.width, 2 * s * bar.height};
        SDL_SetRenderDrawColor(renderer_, 0xAA, 0xAA, 0xAA, 255);
        SDL_RenderFillRect(renderer_, &shown);
    }
}

void WindowDisplay::showFrame() {
    renderFrame();
    SDL_RenderPresent(renderer_);
}

void WindowDisplay::refreshBlink() {
    if (window_ != nullptr && presented_ && !graphicsMode_ && cursorPhaseOn() != cursorDrawn_) showFrame();
}

void WindowDisplay::toggleFullScreen() {
    firstSize_ = {};
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    showFrame();
}

void WindowDisplay::keepFirstSizeUntilShown(const FirstSize& firstSize) { firstSize_ = firstSize; }

// Some desktops (Wayland's) tell a window its pixels per point only once it
// shows on an output: where that differs from what the first size was
// chosen by, and the window still has that size, it is chosen again, once.
void WindowDisplay::checkFirstSize() {
    if (firstSize_.pixelsPerPoint <= 0) return;
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    if (windowWidth != firstSize_.width || windowHeight != firstSize_.height || windowWidth <= 0) {
        firstSize_ = {};  // resized since: the size is the user's
        return;
    }
    const float ratio = static_cast<float>(outputWidth) / static_cast<float>(windowWidth);
    if (std::fabs(ratio - firstSize_.pixelsPerPoint) < 0.01f) return;
    firstSize_ = {};
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) chooseFirstSize(window_, renderer_);
}

void WindowDisplay::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            if (const std::optional<PcKey> key = pcKeyOf(event.key.keysym);
                key && isFullScreenKey(*key, pcModifiersOf(event.key.keysym))) {
                if (!event.key.repeat) toggleFullScreen();  // held down, it switches once
                return;
            }
            appendKeys(event, queue_.keys);
            return;
        case SDL_QUIT: closedByUser_ = true; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closedByUser_ = true; return;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    checkFirstSize();
                    showFrame();
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: showFrame(); return;
                case SDL_WINDOWEVENT_LEAVE: followPointer(false); return;
                default: return;
            }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer may have lost the texture's contents.
            uploadPicture();
            showFrame();
            return;
        case SDL_MOUSEMOTION: followPointer(true); return;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // Only a file is taken; the text of a drop (a link, a selection) is not.
            if (event.drop.file == nullptr) return;
            if (event.type == SDL_DROPFILE) {
                queueDrop(queue_, event.drop.file);
            }
            SDL_free(event.drop.file);
            return;
        default: appendKeys(event, queue_.keys); return;
    }
}

void WindowDisplay::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

// Handles events until a key is waiting (unless only the time counts), the
// window is closed, or the time is up; a negative time never runs out. The
// waits end at every blink of the cursor and use no processor in between.
void WindowDisplay::waitForEvents(int timeoutMs, Until until) {
    if (window_ == nullptr) return;
    const Uint64 start = SDL_GetTicks64();
    pumpEvents();
    refreshBlink();
    for (;;) {
        if (closedByUser_ || (until == Until::key && !queue_.keys.empty())) return;
        int wait = -1;
        if (timeoutMs >= 0) {
            const Uint64 elapsed = SDL_GetTicks64() - start;
            if (elapsed >= static_cast<Uint64>(timeoutMs)) return;
            wait = timeoutMs - static_cast<int>(elapsed);
        }
        if (presented_ && !graphicsMode_) wait = wait < 0 ? msToBlinkToggle() : std::min(wait, msToBlinkToggle());
        SDL_Event event;
        const bool got = wait < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, std::max(wait, 1)) != 0;
        if (got) {
            handleEvent(event);
            pumpEvents();
        }
        refreshBlink();
    }
}

Key WindowDisplay::readKey(int timeoutMs) {
    waitForEvents(timeoutMs, Until::key);
    if (closedByUser_ || window_ == nullptr) return Key{KeyKind::endOfInput, 0};
    return takeKey(queue_);
}

void WindowDisplay::waitForInput(int timeoutMs) { waitForEvents(timeoutMs, Until::key); }

void WindowDisplay::discardTypedKeys() {
    if (window_ != nullptr) pumpEvents();
    bodeplot::discardTypedKeys(queue_);
}

void WindowDisplay::bell() {
    if (window_ != nullptr) ringBell(bell_);
}

void WindowDisplay::pause(int milliseconds) { waitForEvents(std::max(milliseconds, 0), Until::timeOnly); }

bool WindowDisplay::redirected() const { return false; }

void WindowDisplay::showReadout(const ReadoutTable& table) {
    if (window_ == nullptr) return;
    tableShown(readout_, table);
    followPointer(SDL_GetMouseFocus() == window_);
}

void WindowDisplay::showFile(const ShownFile& file) {
    if (window_ != nullptr && fileShown(readout_, file)) SDL_SetWindowTitle(window_, readout_.title.c_str());
}

void WindowDisplay::followPointer(bool inWindow) {
    std::optional<ScreenPixel> pixel;
    if (inWindow) {
        // The mouse's own position in the window's points.
        int windowX = 0, windowY = 0;
        SDL_GetMouseState(&windowX, &windowY);
        ScreenPixel at{0, 0};
        if (screenPixelAt(layout_, windowX, windowY, at.x, at.y)) pixel = at;
    }
    if (readoutTitleAt(readout_, pixel)) SDL_SetWindowTitle(window_, readout_.title.c_str());
}

void WindowDisplay::returnToStartMode(const TextScreen&, const GraphicsScreen*) { closeWindow(); }

std::vector<std::uint32_t> WindowDisplay::shownPixels(int& width, int& height) {
    width = height = 0;
    if (window_ == nullptr) return {};
    // The whole output, the letterbox included.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         width * static_cast<int>(sizeof(std::uint32_t)));
    return pixels;
}

}  // namespace bodeplot
