// The window display, as a module loaded at run time.
#include "platform/display_module.h"
#include "platform/window/window_open.h"

extern "C" __attribute__((visibility("default"))) bodeplot::Display* bodeplotOpenDisplay(
    char* whyNot, std::size_t whyNotSize) noexcept {
    return bodeplot::openForExecutable(bodeplot::openWindowDisplay, whyNot, whyNotSize);
}
