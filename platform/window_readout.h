#pragma once
// The readout in the window: the point under the mouse pointer named in the
// window's title, "bodeplot" alone while the pointer is off the plot. The
// window's pixels never change for it.
#include <SDL.h>

#include <optional>
#include <string>

#include "screen/readout_table.h"

namespace bodeplot {

// The pixel of the 640 x 200 screen under a point of the window (in the
// window's own coordinates), by the renderer's logical size, scale and
// letterbox, the very ones the picture is drawn with. Nothing on the
// letterbox or outside the window.
std::optional<ScreenPixel> screenPixelAt(SDL_Renderer* renderer, int windowX, int windowY);

struct WindowReadout {
    std::optional<ReadoutTable> table;
    std::string title = "bodeplot";  // as the window shows it
};

// Follows the pointer: after it moved, after it left the window (`inWindow`
// false) and when the table comes. Sets the title where it changes; nothing
// without a table.
void followPointer(WindowReadout& readout, SDL_Window* window, SDL_Renderer* renderer, bool inWindow);

}  // namespace bodeplot
