// The terminal display, as a module loaded at run time.
#include "platform/display_module.h"
#include "platform/terminal_display.h"

extern "C" __attribute__((visibility("default"))) bodeplot::Display* bodeplotOpenDisplay(std::string* whyNot) {
    return bodeplot::openTerminalDisplay(*whyNot).release();
}
