#include "platform/window/window_display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/desktop.h"
#include "platform/window/window_icon.h"
#include "platform/window/window_keys.h"
#include "platform/kit/screen_picture.h"
#include "platform/window/window_probe.h"

namespace bodeplot {

namespace {

constexpr int blinkHalfPeriodMs = 500;
// How long the first try of the Wayland driver may take (a compositor that
// never answers would otherwise keep the program from starting).
constexpr int driverTryTimeoutMs = 3000;

// The desktops' video drivers, X11 first (it works under Wayland as well,
// through XWayland), for the desktops the environment names. Left to itself
// SDL would fall back on drivers that show nothing on a desktop.
std::vector<std::string> desktopDrivers() {
    const Desktops desktops = desktopsNamed(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    std::vector<std::string> drivers;
    if (desktops.x11) drivers.emplace_back("x11");
    if (desktops.wayland) drivers.emplace_back("wayland");
    return drivers;
}

void quitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

std::string failure(const char* what) {
    std::string why = std::string(what) + ": " + SDL_GetError();
    quitVideo();
    return why;
}

// In the child: starting the video is where the crash comes, and all the
// try costs (a few milliseconds; making a window as well would cost some 40).
// A start that fails without crashing passes: the real start then fails in
// the same way and says why.
bool videoStartsWithoutCrashing() {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// SDL's Wayland driver has been seen to crash while starting, inside
// SDL_Init (weston's headless back end, SDL 2.26): it is tried first in a
// child process, so that a crash there leaves the terminal display to serve.
bool mayCrashWhileStarting(const std::string& drivers) { return drivers.find("wayland") != std::string::npos; }

// Starts SDL's video with the first of the drivers that starts.
bool startVideo(const std::vector<std::string>& drivers, std::string& whyNot) {
    std::string reasons;
    for (const std::string& driver : drivers) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        std::string why;
        if (mayCrashWhileStarting(driver)) why = tryInChildProcess(videoStartsWithoutCrashing, driverTryTimeoutMs);
        if (why.empty()) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
            why = SDL_GetError();
        } else {
            why = "the " + driver + " video driver " + why + " while starting";
        }
        reasons += (reasons.empty() ? "" : "; ") + why;
    }
    whyNot = "no window: " + reasons;
    return false;
}

// The window's pixels per point, across: more than 1 on a HiDPI desktop.
// The drawable tells once the window shows on an output; before that, the
// display's own mode against its size in points.
float pixelsPerPoint(SDL_Window* window, SDL_Renderer* renderer, int display) {
    int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    float ratio = windowWidth > 0 && outputWidth > 0 ? static_cast<float>(outputWidth) / windowWidth : 1.0f;
    SDL_DisplayMode mode;
    SDL_Rect bounds;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && SDL_GetDisplayBounds(display, &bounds) == 0 &&
        bounds.w > 0 && mode.w > 0) {
        ratio = std::max(ratio, static_cast<float>(mode.w) / bounds.w);
    }
    return std::max(ratio, 1.0f);
}

}  // namespace

// The first size: the largest whole step within about four fifths of the
// usable area of the display the window opens on, in that display's pixels;
// the window centred there (the minimum size, 640 x 400 points, still holds).
FirstSize chooseFirstSize(SDL_Window* window, SDL_Renderer* renderer) {
    FirstSize chosen;
    const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return chosen;
    chosen.pixelsPerPoint = pixelsPerPoint(window, renderer, display);
    const float ratio = chosen.pixelsPerPoint;
    const int scale = firstWindowScale(static_cast<int>(usable.w * ratio), static_cast<int>(usable.h * ratio));
    // Rounded up, so that the drawable holds the whole step.
    const int width = std::max(shownWidth, static_cast<int>(std::ceil(shownWidth * scale / ratio)));
    const int height = std::max(shownHeight, static_cast<int>(std::ceil(shownHeight * scale / ratio)));
    int nowWidth = 0, nowHeight = 0;
    SDL_GetWindowSize(window, &nowWidth, &nowHeight);
    if (width != nowWidth || height != nowHeight) {
        SDL_SetWindowSize(window, width, height);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    SDL_GetWindowSize(window, &chosen.width, &chosen.height);
    return chosen;
}

namespace {

void setIcon(SDL_Window* window) {
    std::vector<std::uint32_t> pixels = paintIcon();
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), iconSize, iconSize, 32,
                                                           iconSize * static_cast<int>(sizeof(std::uint32_t)),
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;  // a window without its icon is still the window
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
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
    // SDL_VIDEODRIVER, where set, names the driver (or a list of them) instead.
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const std::vector<std::string> drivers = isSet(named) ? std::vector<std::string>{named} : desktopDrivers();
    if (drivers.empty()) {
        whyNot = "no window: no desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (!startVideo(drivers, whyNot)) return nullptr;
    // Files dropped on the window are taken (before the window is made, so
    // that it tells the desktop so).
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    // Hidden until it has its size, so that it shows once, where it belongs.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    SDL_Window* window = SDL_CreateWindow("bodeplot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, shownWidth,
                                          shownHeight, flags);
    if (window == nullptr) {
        whyNot = failure("no window");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, shownWidth, shownHeight);
    setIcon(window);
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
    if (texture == nullptr) {
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        whyNot = failure("no picture for the window");
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const FirstSize firstSize = chooseFirstSize(window, renderer);
    SDL_ShowWindow(window);
    SDL_StartTextInput();
    auto display = std::make_unique<WindowDisplay>(window, renderer, texture);
    display->keepFirstSizeUntilShown(firstSize);
    return display;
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
            appendKeys(event, keys_);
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
                drops_.emplace_back(event.drop.file);
                keys_.push_back(Key{KeyKind::fileDropped, 0});
            }
            SDL_free(event.drop.file);
            return;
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
    if (key.kind == KeyKind::fileDropped) {
        droppedFile_ = std::move(drops_.front());
        drops_.pop_front();
    }
    return key;
}

void WindowDisplay::waitForInput(int timeoutMs) { waitForEvents(timeoutMs, Until::key); }

// A file dropped is no key typed: it stays.
void WindowDisplay::discardTypedKeys() {
    if (window_ != nullptr) pumpEvents();
    std::erase_if(keys_, [](const Key& key) { return key.kind != KeyKind::fileDropped; });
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
