#pragma once
// The 640 x 200 screen fitted into a space of W x H pixels, for every front
// end that draws it in pixels: the terminal's pictures, the window and the
// page. A person sees the screen 640 wide and 400 high (every pixel row
// twice as tall as a pixel column is wide), so at a whole scale s it is
// 640s x 400s, the largest s that fits.
//
// Where scale 1 does not fit, the screen fills what there is without losing
// a pixel as long as it can: 640 wide, and from 200 to 399 high with every
// raster row once or twice (each shown at least once). Narrower than 640
// (or lower than 200), whole character cells shrink alike, so that text
// stays text: each cell of 8 raster columns keeps from 4 to 7 picture
// columns, merged where the font's strokes are two pixels wide, never
// across the gap between two characters; below 4 a picture pixel covers
// every raster pixel it lies over.
#include <utility>

namespace bodeplot {

// The screen's size in the space: 640s x 400s at whole scale s (scale s),
// or between and below the whole scales as above (scale 0). All zero when
// nothing fits.
struct ScreenFit {
    int width = 0;
    int height = 0;
    int scale = 0;
    bool operator==(const ScreenFit&) const = default;
};

ScreenFit fitScreen(int width, int height);

// The screen filling a space of W x H pixels as far as its proportions
// allow, where a whole scale would leave much of it empty (the page, which
// has no window to size to the screen): a whole scale where it fits with
// less than an eighth of the width to spare, otherwise the largest 640 : 400
// size that fits (every raster pixel still shown at least once), and
// below scale 1 what fitScreen gives. Both sides are whole multiples of
// `step` pixels (the page's places on whole CSS pixels), none smaller than
// one step. All zero when not one step fits.
ScreenFit fillScreen(int width, int height, int step = 1);

// The largest whole scale the screen is shown or saved at, whatever the
// space (a terminal's picture, --scale).
inline constexpr int largestPictureScale = 8;

// The raster columns (or rows) of `source` (640 or 200) that picture column
// (or row) t of `target` shows, from the first to the one after the last:
// one where target >= source (t x source / target), a part of a character
// cell below, as the rules above say.
std::pair<int, int> shownSpan(int t, int target, int source);

// Every source pixel the target pixel t of `target` covers, at least one:
// from the first to the one after the last.
std::pair<int, int> coveredSpan(int t, int target, int source);

}  // namespace bodeplot
