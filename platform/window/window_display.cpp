/*
 * Paints a text or graphics screen into an array of pixels, copies it to a texture and draws that,
 * with the cursor on top, in an SDL window. Events are taken from SDL in waitForEvents and
 * pumpEvents; handleEvent turns them into queued keys, drops and band choices, into redraws, or
 * into the mark that the user closed the window. layout_ is set anew with each frame, and the
 * mouse code maps the pointer to picture pixels by it, so it describes what was last drawn. A null
 * window_ means closed: the Display calls that would touch SDL's window test it first.
 */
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

// Takes over the window, renderer and texture, which closeWindow destroys. The texture has no
// defined contents yet, so black is uploaded before the first frame is drawn.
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

// Runs at most once to effect: returnToStartMode may close the window before the destructor does,
// and the null window_ makes the second call return. The texture goes before its renderer, and the
// renderer before its window.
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
    // The first call and a change of mode repaint whatever the contents, as the saved screen of
    // the other mode says nothing about what the window shows.
    bool pictureChanged = !presented_ || graphicsMode != graphicsMode_;
    bool cursorMoved = false;
    if (graphicsMode) {
        pictureChanged = pictureChanged || graphics->bits != shownBits_;
        if (pictureChanged) {
            shownBits_ = graphics->bits;
            // Kept whole, because showDrag later paints the plot again from it without a new call
            // of present.
            shownGraphics_ = *graphics;
        }
    } else {
        pictureChanged = pictureChanged || text.cells != shownText_.cells;
        cursorMoved = text.cursor.row != shownText_.cursor.row || text.cursor.column != shownText_.cursor.column;
        // Saved even when only the cursor moved: renderFrame takes the cursor's place from here,
        // not from the pixels.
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
    // The last argument is the length of a row in bytes, not in pixels.
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), rasterWidth * static_cast<int>(sizeof(std::uint32_t)));
}

bool WindowDisplay::cursorPhaseOn() const {
    // Even half periods show the cursor, odd ones hide it: 1200 ms after the last change, 1200 /
    // 500 gives 2, so it is on.
    return !graphicsMode_ && ((SDL_GetTicks64() - blinkStart_) / blinkHalfPeriodMs) % 2 == 0;
}

int WindowDisplay::msToBlinkToggle() const {
    // Between 1 and 500, never 0, so a wait of this length cannot turn into a busy loop. At 1200
    // ms the remainder is 200, which leaves 300 ms to the toggle.
    return blinkHalfPeriodMs - static_cast<int>((SDL_GetTicks64() - blinkStart_) % blinkHalfPeriodMs);
}

void WindowDisplay::updateLayout() {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    layout_ = layoutWindow(windowWidth, windowHeight, outputWidth, outputHeight);
}

// Draws the whole output each time, since SDL does not promise that the back buffer keeps its
// contents after SDL_RenderPresent.
void WindowDisplay::renderFrame() {
    updateLayout();
    const int s = layout_.scale;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect picture{layout_.left, layout_.top, shownWidth * s, shownHeight * s};
    SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
    // Remembers what this frame shows, so that refreshBlink can tell when the phase has moved on.
    // The cursor is never painted into the texture, so a blink needs no upload.
    cursorDrawn_ = presented_ && cursorPhaseOn();
    if (cursorDrawn_) {
        const PixelRect bar = cursorBar(shownText_.cursor);
        // The bar is in screen pixels, whose rows are shown twice: at scale 2, row 7 starts 28
        // output pixels below the picture's top.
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
    // Once the user has switched modes, checkFirstSize must not resize the window any more.
    firstSize_ = {};
    // The desktop mode's flag is made of several bits, one shared with plain full screen, so the
    // whole mask is compared.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    showFrame();
}

void WindowDisplay::keepFirstSizeUntilShown(const FirstSize& firstSize) { firstSize_ = firstSize; }

// Some desktops (Wayland's) tell a window its pixels per point only once it
// shows on an output: where that differs from what the first size was
// chosen by, and the window still has that size, it is chosen again, once.
void WindowDisplay::checkFirstSize() {
    // Zero means that no first size is waiting to be checked.
    if (firstSize_.pixelsPerPoint <= 0) return;
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    if (windowWidth != firstSize_.width || windowHeight != firstSize_.height || windowWidth <= 0) {
        firstSize_ = {};  // resized since: the size is the user's
        return;
    }
    const float ratio = static_cast<float>(outputWidth) / static_cast<float>(windowWidth);
    // Still the expected density, so the check stays pending for later events. A window of 640
    // points with 1280 pixels has ratio 2; had it been chosen by 1, it would go on to be sized
    // again.
    if (std::fabs(ratio - firstSize_.pixelsPerPoint) < 0.01f) return;
    // Cleared before the resize, whose own size event comes back here and would otherwise start
    // another round.
    firstSize_ = {};
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) chooseFirstSize(window_, renderer_);
}

void WindowDisplay::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Tested ahead of appendKeys, so the full-screen chord never reaches the program as a
            // key.
            if (const std::optional<PcKey> key = pcKeyOf(event.key.keysym);
                key && isFullScreenKey(*key, pcModifiersOf(event.key.keysym))) {
                if (!event.key.repeat) toggleFullScreen();  // held down, it switches once
                return;
            }
            appendKeys(event, queue_.keys);
            return;
        // Only marks the end; the window stays until closeWindow, and readKey reports the end of
        // input.
        case SDL_QUIT: closedByUser_ = true; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closedByUser_ = true; return;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    // Comes before the drawing because it may resize the window; showFrame then
                    // reads the size anew.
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
        case SDL_MOUSEMOTION:
            followPointer(true);
            if (const std::optional<ScreenPixel> at = pointerPixel(); at && moveDrag(view_, at->x)) showDrag();
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: mouseButton(event.button); return;
        case SDL_MOUSEWHEEL: mouseWheel(event.wheel); return;
        case SDL_DROPFILE:
        case SDL_DROPTEXT:
            // Only a file is taken; the text of a drop (a link, a selection) is not.
            if (event.drop.file == nullptr) return;
            if (event.type == SDL_DROPFILE) {
                queueDrop(queue_, event.drop.file);
            }
            // SDL hands the string over to the receiver of the event, so it is freed for both
            // kinds of drop, and only after queueDrop has read it.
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
    // Handles what is already pending before the time is looked at, so a timeout of 0 still takes
    // in waiting keys.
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
        // In text mode the wait is cut at the next blink: with 800 ms left and 300 ms to the
        // toggle it waits 300, then goes round again.
        if (presented_ && !graphicsMode_) wait = wait < 0 ? msToBlinkToggle() : std::min(wait, msToBlinkToggle());
        SDL_Event event;
        const bool got = wait < 0 ? SDL_WaitEvent(&event) != 0 : SDL_WaitEventTimeout(&event, std::max(wait, 1)) != 0;
        if (got) {
            handleEvent(event);
            // Empties the queue before the tests at the top, so that one burst of events is taken
            // together.
            pumpEvents();
        }
        refreshBlink();
    }
}

Key WindowDisplay::readKey(int timeoutMs) {
    waitForEvents(timeoutMs, Until::key);
    // A closed window wins over keys still queued. After a timeout, takeKey is called with a queue
    // that may be empty.
    if (closedByUser_ || window_ == nullptr) return Key{KeyKind::endOfInput, 0};
    return takeKey(queue_);
}

void WindowDisplay::waitForInput(int timeoutMs) { waitForEvents(timeoutMs, Until::key); }

void WindowDisplay::discardTypedKeys() {
    // Keys that SDL still holds are fetched first, or they would turn up after the discard.
    if (window_ != nullptr) pumpEvents();
    // Qualified because the member of the same name hides the free function.
    bodeplot::discardTypedKeys(queue_);
}

void WindowDisplay::bell() {
    if (window_ != nullptr) ringBell(bell_);
}

// Keys typed meanwhile stay queued, and closing the window ends the pause early. A negative length
// is raised to 0, as waitForEvents would take it for no limit.
void WindowDisplay::pause(int milliseconds) { waitForEvents(std::max(milliseconds, 0), Until::timeOnly); }

bool WindowDisplay::redirected() const { return false; }

void WindowDisplay::showReadout(const ReadoutTable& table) {
    if (window_ == nullptr) return;
    tableShown(readout_, table);
    viewTableShown(view_, table);
    // Brings the title up to date with the new table even if the mouse rests.
    followPointer(SDL_GetMouseFocus() == window_);
}

void WindowDisplay::showFile(const ShownFile& file) {
    viewGone(view_);
    if (window_ != nullptr && fileShown(readout_, file)) SDL_SetWindowTitle(window_, readout_.title.c_str());
}

void WindowDisplay::showBand(const ShownBand& band) {
    viewBandShown(view_, band);
    if (window_ != nullptr && bandShown(readout_, band)) SDL_SetWindowTitle(window_, readout_.title.c_str());
}

std::optional<ScreenPixel> WindowDisplay::pointerPixel() const {
    int windowX = 0, windowY = 0;
    SDL_GetMouseState(&windowX, &windowY);
    ScreenPixel at{0, 0};
    if (!screenPixelAt(layout_, windowX, windowY, at.x, at.y)) return std::nullopt;
    return at;
}

void WindowDisplay::choose(const std::optional<BandChoice>& choice) {
    // An empty choice means that the gesture asks for no new band, and the queue stays as it is.
    if (choice) queueBand(queue_, *choice);
}

void WindowDisplay::mouseButton(const SDL_MouseButtonEvent& event) {
    // SDL also makes mouse events out of touches; these are left out.
    if (event.which == SDL_TOUCH_MOUSEID) return;
    ScreenPixel at{0, 0};
    const bool onScreen = screenPixelAt(layout_, event.x, event.y, at.x, at.y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (event.button == SDL_BUTTON_RIGHT || (event.button == SDL_BUTTON_LEFT && event.clicks == 2)) {
            bool dragGone = false;
            // Called wherever the click fell, so a drag under way is dropped even from the
            // letterbox; the choice itself counts only on the picture.
            const std::optional<BandChoice> whole = backToWhole(view_, dragGone);
            if (dragGone) showDrag();
            if (onScreen) choose(whole);
        } else if (event.button == SDL_BUTTON_LEFT && onScreen && beginDrag(view_, at.x, at.y)) {
            showDrag();
        }
        return;
    }
    if (event.button != SDL_BUTTON_LEFT || !view_.dragFrom) return;
    // Released off the picture, the drag ends at the plot's edge nearest.
    const int column = onScreen ? at.x : (event.x < layout_.left ? 0 : rasterWidth - 1);
    const std::optional<BandChoice> choice = endDrag(view_, column);
    showDrag();
    choose(choice);
}

void WindowDisplay::mouseWheel(const SDL_MouseWheelEvent& event) {
    // With the direction flipped SDL reports the opposite signs, so 1 becomes -1 here and the
    // gestures keep one meaning.
    const int flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    const int up = event.y * flip, right = event.x * flip;
    const std::optional<ScreenPixel> at = pointerPixel();
    if (up != 0 && (SDL_GetModState() & KMOD_SHIFT) == 0) {
        if (at && onPlot(view_, at->x, at->y)) choose(zoomBand(view_, at->x, up));
        return;
    }
    // Shift+wheel down, as a horizontal wheel to the right, pans to higher frequencies.
    const int quarters = up != 0 ? -up : right;
    if (quarters != 0 && at) choose(panBand(view_, quarters));
}

void WindowDisplay::showDrag() {
    if (window_ == nullptr || !graphicsMode_) return;
    // The inversion is done on a copy: shownGraphics_ stays as presented, so that each move of the
    // drag starts from the plain plot.
    GraphicsScreen shown = shownGraphics_;
    invertDragged(view_, shown.bits.data());
    pixels_ = paintPicture(shownText_, &shown);
    uploadPicture();
    showFrame();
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
    // With the pointer off the picture or out of the window, pixel is empty, and readoutTitleAt is
    // still asked, so the title can follow that too.
    if (readoutTitleAt(readout_, pixel)) SDL_SetWindowTitle(window_, readout_.title.c_str());
}

void WindowDisplay::returnToStartMode(const TextScreen&, const GraphicsScreen*) { closeWindow(); }

std::vector<std::uint32_t> WindowDisplay::shownPixels(int& width, int& height) {
    width = height = 0;
    if (window_ == nullptr) return {};
    // The whole output, the letterbox included.
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Asks for the same ARGB layout as the texture's, one 32-bit value per pixel, with rows that
    // have no padding.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         width * static_cast<int>(sizeof(std::uint32_t)));
    return pixels;
}

}  // namespace bodeplot
