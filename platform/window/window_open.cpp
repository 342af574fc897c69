#include "platform/window/window_open.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/desktop.h"
#include "platform/kit/screen_picture.h"
#include "platform/window/window_display.h"
#include "platform/window/window_icon.h"
#include "platform/window/window_layout.h"
#include "platform/window/window_probe.h"

namespace bodeplot {

namespace {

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
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0 && SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 &&
        mode.w > 0) {
        ratio = std::max(ratio, static_cast<float>(mode.w) / bounds.w);
    }
    return std::max(ratio, 1.0f);
}

}  // namespace

void quitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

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
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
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
    SDL_Window* window =
        SDL_CreateWindow("bodeplot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, shownWidth, shownHeight, flags);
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
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, rasterWidth, rasterHeight);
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

}  // namespace bodeplot
