#pragma once
// The display in a desktop window of its own (SDL). The window is the whole
// emulated screen: 640 x 200 pixels with every pixel row shown twice, scaled
// by whole steps of the display's own pixels, letterboxed in black, never
// blurred. It first opens at a size that suits the display, and Alt+Enter or
// F11 switch it to the desktop's full screen and back. Text mode is light
// grey on black with a blinking cursor, graphics mode white on black.
// Closing the window ends the run like a normal end. A file dropped on the
// window comes as KeyKind::fileDropped, in its place among the keys.
// The mouse zooms the plot (platform/kit/plot_view.h): a drag with the
// left button selects the columns' points, the wheel zooms about the
// pointer, a horizontal wheel or Shift+wheel pans, a right-click or a
// double-click shows the whole file again.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "platform/kit/key_queue.h"
#include "platform/kit/plot_view.h"
#include "platform/kit/title_readout.h"
#include "platform/window/window_bell.h"
#include "platform/window/window_layout.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

// The size a window first opened at, in points, and the pixels per point it
// was chosen by (0: none chosen).
struct FirstSize {
    int width = 0, height = 0;
    float pixelsPerPoint = 0;
};

class WindowDisplay final : public Display {
public:
    WindowDisplay(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    void present(const TextScreen& text, const GraphicsScreen* graphics) override;
    Key readKey(int timeoutMs) override;
    void waitForInput(int timeoutMs) override;
    void discardTypedKeys() override;
    void bell() override;
    void pause(int milliseconds) override;
    bool redirected() const override;
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override;
    void showReadout(const ReadoutTable& table) override;
    const char* droppedFile() const override { return queue_.droppedFile.c_str(); }
    void showFile(const ShownFile& file) override;
    void showBand(const ShownBand& band) override;
    BandChoice chosenBand() const override { return queue_.chosen; }

    // The frame last shown in the window (letterbox included), read back from
    // the renderer's output: ARGB row by row, `width` x `height` the output's
    // size. Exact with the software renderer, which keeps its frame after
    // showing it; for tests.
    std::vector<std::uint32_t> shownPixels(int& width, int& height);

    SDL_Window* window() const { return window_; }

    // Chooses the first size again should the window, once it shows, have
    // other pixels per point than it was chosen by.
    void keepFirstSizeUntilShown(const FirstSize& firstSize);

    // Where the picture lay in the window when it was last drawn: its whole
    // step and letterbox, and the window's size in points and pixels.
    const WindowLayout& layout() const { return layout_; }

private:
    enum class Until { key, timeOnly };
    void waitForEvents(int timeoutMs, Until until);
    void pumpEvents();
    void handleEvent(const SDL_Event& event);
    bool cursorPhaseOn() const;
    int msToBlinkToggle() const;
    void refreshBlink();
    void uploadPicture();
    void updateLayout();
    void renderFrame();
    void toggleFullScreen();
    // The title follows the pointer: after it moved, after it left the
    // window (`inWindow` false) and when the table comes.
    void followPointer(bool inWindow);
    void checkFirstSize();
    void showFrame();
    void closeWindow();
    // The gestures on the plot.
    void mouseButton(const SDL_MouseButtonEvent& event);
    void mouseWheel(const SDL_MouseWheelEvent& event);
    std::optional<ScreenPixel> pointerPixel() const;
    void choose(const std::optional<BandChoice>& choice);
    // The plot drawn again with the columns of a drag inverted, or without.
    void showDrag();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    WindowBell bell_;
    KeyQueue queue_;
    bool closedByUser_ = false;
    WindowLayout layout_;
    FirstSize firstSize_;
    // The title: the program, the file of several, the point under the pointer.
    TitleReadout readout_;
    // The band shown and the gestures that change it.
    PlotView view_;
    GraphicsScreen shownGraphics_;

    // The screen last presented, to redraw only what changed.
    bool presented_ = false;
    bool graphicsMode_ = false;
    TextScreen shownText_;
    decltype(GraphicsScreen::bits) shownBits_{};
    std::vector<std::uint32_t> pixels_;

    // The cursor blinks from the moment the screen last changed.
    Uint64 blinkStart_ = 0;
    bool cursorDrawn_ = false;
};

}  // namespace bodeplot
