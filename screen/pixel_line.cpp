#include "screen/pixel_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace bodeplot {

namespace {

// Calls visit(x, y) for every pixel of `line`, in tracing order.
template <class Visit>
inline void traceLine(const ClippedLine& line, Visit visit) {
    const bool startAtSecond = line.x1 != line.x2 ? line.x2 < line.x1 : line.secondWasOutside;
    const int xStart = startAtSecond ? line.x2 : line.x1;
    const int yStart = startAtSecond ? line.y2 : line.y1;
    const int xEnd = startAtSecond ? line.x1 : line.x2;
    const int yEnd = startAtSecond ? line.y1 : line.y2;
    const int dx = std::abs(xEnd - xStart);
    const int dy = std::abs(yEnd - yStart);
    // x leads only when strictly longer: 45-degree lines and single points step along y.
    const bool xMajor = dx > dy;
    const int major = xMajor ? dx : dy;
    const int minor = xMajor ? dy : dx;
    const int stepX = xEnd > xStart ? 1 : -1;
    const int stepY = yEnd > yStart ? 1 : -1;

    // The minor offset of pixel k is floor((4 k minor + 3 major) / (4 major)):
    // k minor / major rounded up from a quarter on. `remainder` carries the
    // numerator modulo 4 major from one pixel to the next; minor <= major, so
    // the offset grows by at most one a step.
    const int denominator = 4 * major;
    int remainder = 3 * major;
    int x = xStart;
    int y = yStart;
    for (int k = 0; k <= major; ++k) {
        visit(x, y);
        if (k == major) break;
        remainder += 4 * minor;
        const bool minorStep = remainder >= denominator;
        if (minorStep) remainder -= denominator;
        if (xMajor) {
            x += stepX;
            if (minorStep) y += stepY;
        } else {
            y += stepY;
            if (minorStep) x += stepX;
        }
    }
}

bool styleLights(LineStyle style, unsigned position) { return (style >> (15u - position % 16u)) & 1u; }

}  // namespace

void tracePixelLine(GraphicsScreen& g, const ClippedLine& line, bool foreground, LineStyle style,
                    unsigned& stylePosition) {
    unsigned position = stylePosition;
    traceLine(line, [&](int x, int y) {
        if (styleLights(style, position)) setPixel(g, x, y, foreground);
        ++position;
    });
    stylePosition = position;
}

void tracePixelPath(GraphicsScreen& g, const ClippedLine& line, bool foreground, LineStyle style, PathStyle& path) {
    PathStyle at = path;
    traceLine(line, [&](int x, int y) {
        if (x == at.lastX && y == at.lastY) return;
        if (styleLights(style, at.position)) setPixel(g, x, y, foreground);
        ++at.position;
        at.lastX = x;
        at.lastY = y;
    });
    path = at;
}

}  // namespace bodeplot
