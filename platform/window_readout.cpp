/*
 * Maps the pointer through the renderer's scaling to a screen pixel, looks that up in the readout
 * table and titles the window with the result.
 */
#include "platform/window_readout.h"

#include <cmath>

#include "screen/graphics_screen.h"

namespace bodeplot {

std::optional<ScreenPixel> screenPixelAt(SDL_Renderer* renderer, int windowX, int windowY) {
    int logicalWidth = 0, logicalHeight = 0;
    SDL_RenderGetLogicalSize(renderer, &logicalWidth, &logicalHeight);
    // SDL reports 0 x 0 when no logical size is set; the output size then takes its place.
    if (logicalWidth <= 0 || logicalHeight <= 0) {
        if (SDL_GetRendererOutputSize(renderer, &logicalWidth, &logicalHeight) != 0) return std::nullopt;
        if (logicalWidth <= 0 || logicalHeight <= 0) return std::nullopt;
    }
    float logicalX = 0, logicalY = 0;
    SDL_RenderWindowToLogical(renderer, windowX, windowY, &logicalX, &logicalY);
    // Floor, not a bare cast: -0.5 on the letterbox must become -1 and be rejected, where
    // truncation would give pixel 0. At logical height 400, y 399 gives 199.5, so row 199.
    const double x = std::floor(static_cast<double>(logicalX) * rasterWidth / logicalWidth);
    const double y = std::floor(static_cast<double>(logicalY) * rasterHeight / logicalHeight);
    // Negating the whole test also rejects NaN, before the casts to int.
    if (!(x >= 0 && x < rasterWidth && y >= 0 && y < rasterHeight)) return std::nullopt;
    return ScreenPixel{static_cast<int>(x), static_cast<int>(y)};
}

void followPointer(WindowReadout& readout, SDL_Window* window, SDL_Renderer* renderer, bool inWindow) {
    if (!readout.table) return;
    std::optional<Readout> shown;
    if (inWindow) {
        // The mouse's own position in window coordinates: the renderer
        // rewrites the motion event's into its logical ones.
        int windowX = 0, windowY = 0;
        SDL_GetMouseState(&windowX, &windowY);
        if (const std::optional<ScreenPixel> pixel = screenPixelAt(renderer, windowX, windowY)) {
            shown = readoutAt(*readout.table, pixel->x, pixel->y);
        }
    }
    std::string title = readoutTitle(shown);
    // An unchanged title is not sent to the window again.
    if (title == readout.title) return;
    readout.title = std::move(title);
    SDL_SetWindowTitle(window, readout.title.c_str());
}

}  // namespace bodeplot
