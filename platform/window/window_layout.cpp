/*
 * Places the picture in the window and maps window points back to screen pixels. layoutWindow
 * records both sizes with the scale and offsets; screenPixelAt undoes that placement, so it needs
 * the layout the picture was drawn with. firstWindowScale stands apart and uses no layout.
 */
#include "platform/window/window_layout.h"

#include <algorithm>

#include "platform/kit/screen_fit.h"

namespace bodeplot {

WindowLayout layoutWindow(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    WindowLayout layout;
    layout.windowWidth = windowWidth;
    layout.windowHeight = windowHeight;
    layout.outputWidth = outputWidth;
    layout.outputHeight = outputHeight;
    // The window is never smaller than the screen at scale 1.
    layout.scale = std::max(1, fitScreen(outputWidth, outputHeight).scale);
    layout.left = (outputWidth - shownWidth * layout.scale) / 2;
    layout.top = (outputHeight - shownHeight * layout.scale) / 2;
    return layout;
}

bool screenPixelAt(const WindowLayout& layout, int windowX, int windowY, int& x, int& y) {
    if (layout.windowWidth <= 0 || layout.windowHeight <= 0) return false;
    // Points to pixels: the drawable covers the window.
    const long long pixelX = static_cast<long long>(windowX) * layout.outputWidth / layout.windowWidth - layout.left;
    const long long pixelY = static_cast<long long>(windowY) * layout.outputHeight / layout.windowHeight - layout.top;
    // Must precede the divisions: they round towards zero, so -1 / 2 would give 0 and a letterbox
    // point would count as column 0.
    if (pixelX < 0 || pixelY < 0) return false;
    const long long column = pixelX / layout.scale;
    // Each screen row is two picture rows high: at scale 2, pixelY 400 gives 400 / 4 = row 100.
    const long long row = pixelY / (2LL * layout.scale);
    if (column >= shownWidth || row >= shownHeight / 2) return false;
    x = static_cast<int>(column);
    y = static_cast<int>(row);
    return true;
}

int firstWindowScale(int usableWidth, int usableHeight) {
    // 640s <= 0.8 w and 400s <= 0.8 h, in whole numbers: 3200s <= 4w, 2000s <= 4h.
    const long long byWidth = 4LL * std::max(usableWidth, 0) / (5LL * shownWidth);
    const long long byHeight = 4LL * std::max(usableHeight, 0) / (5LL * shownHeight);
    // A usable area of 1920 x 1080 gives 7680 / 3200 = 2 and 4320 / 2000 = 2, so scale 2.
    return static_cast<int>(std::max(1LL, std::min(byWidth, byHeight)));
}

}  // namespace bodeplot
