#pragma once
// Where the picture lies in the window, and the size the window first opens
// at. The window shows the 640 x 200 screen with every pixel row twice, so a
// whole step s makes it 640s x 400s output pixels; the rest of the window is
// a black letterbox around it, the picture centred. Output pixels are the
// window's drawable pixels (the display's own pixels, on a HiDPI desktop
// more than the window's size in points).
namespace bodeplot {

inline constexpr int shownWidth = 640;   // the picture at step 1
inline constexpr int shownHeight = 400;  // every pixel row twice

struct WindowLayout {
    int outputWidth = shownWidth, outputHeight = shownHeight;  // the drawable, in pixels
    int windowWidth = shownWidth, windowHeight = shownHeight;  // the window, in points (SDL's window size)
    int scale = 1;                                             // output pixels per picture pixel across
    int left = 0, top = 0;                                     // the picture's top left corner, in pixels
};

// The layout for a window of that size in points with that drawable in
// pixels: the largest whole step that fits (1 at the least), centred.
WindowLayout layoutWindow(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

// The pixel of the 640 x 200 screen (x 0..639, y 0..199) under a point of
// the window, given in points as SDL's pointer events give it; false where
// the point lies on the letterbox or outside the window.
bool screenPixelAt(const WindowLayout& layout, int windowX, int windowY, int& x, int& y);

// The whole step of the first window: the largest s with 640s x 400s within
// four fifths of the display's usable area, in pixels; 1 at the least.
int firstWindowScale(int usableWidth, int usableHeight);

}  // namespace bodeplot
