#pragma once
// Opening the window: the video driver for the desktop, the Wayland driver
// tried where it could crash, the window, its renderer, icon and first size.
#include <SDL.h>

#include <memory>
#include <string>

#include "core/display.h"
#include "platform/window/window_display.h"

namespace bodeplot {

// Opens the window on the desktop that DISPLAY (X11) or WAYLAND_DISPLAY
// names (X11 first where both are), or with the video driver SDL_VIDEODRIVER
// names. Nothing, with `whyNot` set, when there is no desktop or SDL's video
// cannot start; a Wayland driver that crashes while starting counts as one
// that cannot start.
std::unique_ptr<Display> openWindowDisplay(std::string& whyNot);

// Gives the window its first size, as the display it is on suits, and says
// what it chose.
FirstSize chooseFirstSize(SDL_Window* window, SDL_Renderer* renderer);

// SDL's video stops (the window gone).
void quitVideo();

}  // namespace bodeplot
