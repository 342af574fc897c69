/*
 * Turns the pointer's position into a screen pixel through the layout, and that pixel into a title
 * through the table.
 */
#include "platform/window/window_readout.h"

namespace bodeplot {

void followPointer(WindowReadout& readout, SDL_Window* window, const WindowLayout& layout, bool inWindow) {
    if (!readout.table) return;
    std::optional<Readout> shown;
    if (inWindow) {
        // The mouse's own position in the window's points.
        int windowX = 0, windowY = 0;
        SDL_GetMouseState(&windowX, &windowY);
        int x = 0, y = 0;
        if (screenPixelAt(layout, windowX, windowY, x, y)) shown = readoutAt(*readout.table, x, y);
    }
    std::string title = readoutTitle(shown);
    // `readout.title` mirrors the window's title, so motion that leaves the text unchanged sets
    // nothing.
    if (title == readout.title) return;
    readout.title = std::move(title);
    SDL_SetWindowTitle(window, readout.title.c_str());
}

}  // namespace bodeplot
