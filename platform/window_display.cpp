#include "platform/window_display.h"

#include <algorithm>
#include <cstdlib>

#include "platform/window_keys.h"
#include "platform/window_picture.h"

namespace bodeplot {

namespace {

constexpr int shownWidth = rasterWidth;
constexpr int shownHeight = 2 * rasterHeight;  // every pixel row twice
constexpr int blinkHalfPeriodMs = 500;

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// The desktops' video drivers, X11 first (it works under Wayland as well,
// through XWayland), for the desktops the environment names. Left to itself
// SDL would fall back on drivers that show nothing on a desktop.
std::string desktopDrivers() {
    std::string drivers;
    if (isSet(std::getenv("DISPLAY"))) drivers = "x11";
    if (isSet(std::getenv("WAYLAND_DISPLAY"))) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

void quitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

std::string failure(const char* what) {
    std::string why = std::string(what) + ": " + SDL_GetError();
    quitVideo();
    return why;
}

}  // namespace

std::unique_ptr<Display> openWindowDisplay(std::string& whyNot) {
    // A viewer is no game: it lets the screen saver run, and it leaves the
    // desktop's compositor alone.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "bodeplot");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL_VIDEODRIVER, where set, names the driver instead.
    if (!isSet(std::getenv("SDL_VIDEODRIVER"))) {
        const std::string drivers = desktopDrivers();
        if (drivers.empty()) {
            whyNot = "no window: no desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return nullptr;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow("bodeplot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, shownWidth,
                                          shownHeight, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        whyNot = failure("no window");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, shownWidth, shownHeight);
    // The picture changes a few times a run and the cursor blinks twice a
    // second: drawing it in software straight into the window's frame buffer
    // is ample, exact to the pixel, and starts in a fraction of the time a
    // graphics processor's driver takes to load. Accelerated drawing is the
    // fallback where a desktop offers no frame buffer of that kind.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        SDL_DestroyWindow(window);
        whyNot = failure("no renderer for the window");
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             rasterWidth, rasterHeight);
    if (texture == nullptr || SDL_RenderSetLogicalSize(renderer, shownWidth, shownHeight) != 0 ||
        SDL_RenderSetIntegerScale(renderer, SDL_TRUE) != 0) {
        if (texture != nullptr) SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        whyNot = failure("no picture for the window");
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_StartTextInput();
    return std::make_unique<WindowDisplay>(window, renderer, texture);
}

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

void WindowDisplay::renderFrame() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    cursorDrawn_ = presented_ && cursorPhaseOn();
    if (cursorDrawn_) {
        const PixelRect bar = cursorBar(shownText_.cursor);
        const SDL_Rect shown{bar.x, 2 * bar.y, bar.width, 2 * bar.height};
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

void WindowDisplay::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: closedByUser_ = true; return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closedByUser_ = true; return;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: showFrame(); return;
                case SDL_WINDOWEVENT_LEAVE: followPointer(readout_, window_, renderer_, false); return;
                default: return;
            }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The renderer may have lost the texture's contents.
            uploadPicture();
            showFrame();
            return;
        case SDL_MOUSEMOTION: followPointer(readout_, window_, renderer_, true); return;
        default: appendKeys(event, keys_); return;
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
        if (closedByUser_ || (until == Until::key && !keys_.empty())) return;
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
    if (keys_.empty()) return Key{};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void WindowDisplay::waitForInput(int timeoutMs) { waitForEvents(timeoutMs, Until::key); }

void WindowDisplay::discardTypedKeys() {
    if (window_ != nullptr) pumpEvents();
    keys_.clear();
}

void WindowDisplay::bell() {
    if (window_ != nullptr) ringBell(bell_);
}

void WindowDisplay::pause(int milliseconds) { waitForEvents(std::max(milliseconds, 0), Until::timeOnly); }

bool WindowDisplay::redirected() const { return false; }

void WindowDisplay::showReadout(const ReadoutTable& table) {
    if (window_ == nullptr) return;
    readout_.table = table;
    followPointer(readout_, window_, renderer_, SDL_GetMouseFocus() == window_);
}

void WindowDisplay::returnToStartMode(const TextScreen&, const GraphicsScreen*) { closeWindow(); }

std::vector<std::uint32_t> WindowDisplay::shownPixels(int& width, int& height) {
    width = height = 0;
    if (window_ == nullptr) return {};
    // Read the whole output, not only the letterboxed picture.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_RenderSetLogicalSize(renderer_, shownWidth, shownHeight);
    return pixels;
}

}  // namespace bodeplot
