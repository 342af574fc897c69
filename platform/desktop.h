#pragma once
// What the environment says of a desktop to open a window on: DISPLAY names
// an X11 desktop, WAYLAND_DISPLAY a Wayland one. The automatic choice of a
// display and the window's choice of video driver both go by it.
namespace bodeplot {

// An environment variable's value set to something: neither null nor empty.
bool isSet(const char* value);

struct Desktops {
    bool x11 = false;
    bool wayland = false;
};

// The desktops that the values of DISPLAY and WAYLAND_DISPLAY name (either
// may be null).
Desktops desktopsNamed(const char* x11Display, const char* waylandDisplay);

// Either desktop is there.
bool desktopPresent(const char* x11Display, const char* waylandDisplay);

}  // namespace bodeplot
