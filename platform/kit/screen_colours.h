#pragma once
// The screen's colours, for every front end that shows or saves it (the
// window, the terminal's pictures, the headless screenshot, the export, the
// page): light grey on black in text mode, white on black in graphics mode.
// Each is 0xRRGGBB.
//
// A saved picture of a plot (the export's PNG, the page's "save") is the
// graphics screen, white on black, each pixel one column wide and two rows
// high at scale 1: 640 x 400, as the screen shows.
#include <cstdint>

namespace bodeplot {

inline constexpr std::uint32_t screenBlack = 0x000000;
inline constexpr std::uint32_t screenGrey = 0xAAAAAA;   // the text screen's light grey
inline constexpr std::uint32_t screenWhite = 0xFFFFFF;  // the graphics screen's foreground

// The one colour lit pixels of a screen's picture take, on black.
constexpr std::uint32_t screenForeground(bool graphics) { return graphics ? screenWhite : screenGrey; }

// The form of a saved picture at scale 1.
struct SavedPictureForm {
    std::uint32_t foreground;  // on black
    int pixelWidth;            // a screen pixel's columns
    int pixelHeight;           // ... and rows
};
inline constexpr SavedPictureForm savedPicture{screenWhite, 1, 2};

}  // namespace bodeplot
