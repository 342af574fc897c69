#include "platform/window/window_icon.h"

#include "platform/kit/screen_picture.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

std::vector<std::uint32_t> paintIcon() {
    constexpr float last = iconSize - 1;
    GraphicsScreen g;
    setGraphicsMode(g);
    drawBox(g, 2, 2, last - 2, last - 2);
    // The amplitude of a low pass: flat, then falling off.
    const float amplitudeX[] = {4, 24, 40, last - 4};
    const float amplitudeY[] = {8, 11, 30, last - 6};
    const LinePen solid = linePen(g);
    drawLinesWith(g, solid, amplitudeX, amplitudeY, 4);
    // Its phase, dashed, falling all the way.
    drawLine(g, 4, 22, last - 4, last - 18, defaultColour, dashedLine);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(iconSize * iconSize));
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            pixels[static_cast<std::size_t>(y * iconSize + x)] = pixelAt(g, x, y) ? pictureWhite : pictureBlack;
        }
    }
    return pixels;
}

}  // namespace bodeplot
