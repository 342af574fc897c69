#pragma once
// The readout in the window: the point under the mouse pointer named in the
// window's title, "bodeplot" alone while the pointer is off the plot. The
// window's pixels never change for it.
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/window/window_layout.h"
#include "screen/readout_table.h"

namespace bodeplot {

struct WindowReadout {
    std::optional<ReadoutTable> table;
    std::string title = "bodeplot";  // as the window shows it
};

// Follows the pointer: after it moved, after it left the window (`inWindow`
// false) and when the table comes. The pointer's screen pixel comes from
// `layout`, the very one the picture is drawn by. Sets the title where it
// changes; nothing without a table.
void followPointer(WindowReadout& readout, SDL_Window* window, const WindowLayout& layout, bool inWindow);

}  // namespace bodeplot
