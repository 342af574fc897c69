#pragma once
// The readout in the window: the point under the mouse pointer named in the
// window's title after the program's name ("bodeplot", or with several files
// "bodeplot - a.dat (2 of 5)"), which stands alone while the pointer is off
// the plot. The window's pixels never change for it.
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/window/window_layout.h"
#include "screen/readout_table.h"

namespace bodeplot {

struct WindowReadout {
    std::optional<ReadoutTable> table;
    std::string name = "bodeplot";   // what the title starts with
    std::string title = "bodeplot";  // as the window shows it
};

// Another file's run begins: `name` heads the title, shown alone until the
// new plot's table comes.
void nameInTitle(WindowReadout& readout, SDL_Window* window, std::string name);

// Follows the pointer: after it moved, after it left the window (`inWindow`
// false) and when the table comes. The pointer's screen pixel comes from
// `layout`, the very one the picture is drawn by. Sets the title where it
// changes; nothing without a table.
void followPointer(WindowReadout& readout, SDL_Window* window, const WindowLayout& layout, bool inWindow);

}  // namespace bodeplot
