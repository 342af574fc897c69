#pragma once
// Lighting the pixels of a clipped line, one per step along its longer axis.
#include "screen/graphics_screen.h"
#include "screen/line_clip.h"

namespace bodeplot {

// Draws `line` (both endpoints inside the raster) pixel by pixel. Pixel k
// counts from the end tracing starts at: the one with the smaller x, or for
// a vertical line its first point unless the second lay outside the
// viewport. `stylePosition` is the position along the style of pixel 0 and
// is advanced past the line's last pixel, so that a box's edges can run on.
void tracePixelLine(GraphicsScreen& g, const ClippedLine& line, bool foreground, LineStyle style,
                    unsigned& stylePosition);

// Where a style stands along a path of lines traced one after another, so
// that it runs on along the whole path: the position, and the pixel traced
// last, which the next line does not count again where it starts there. So
// a curve of many short segments (points closer than the style's period)
// keeps its style, as one long line would.
struct PathStyle {
    unsigned position = 0;
    int lastX = -1, lastY = -1;
};

// tracePixelLine as one more line of a path.
void tracePixelPath(GraphicsScreen& g, const ClippedLine& line, bool foreground, LineStyle style, PathStyle& path);

}  // namespace bodeplot
