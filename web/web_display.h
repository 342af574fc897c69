#pragma once
// The display of the web page: the screen is painted into a 640 x 400
// picture (every pixel row twice) that the page puts on its canvas, keys
// come from the page's key presses, files the page puts on the drive come
// as dropped files among them (KeyKind::fileDropped), and every wait gives
// the browser back its event loop (the run is suspended there and resumed
// by a key, a file or the time running out). The page is told the text
// screen as text, for screen readers, the file shown, and the title with
// the readout.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/display.h"
#include "platform/kit/key_queue.h"
#include "platform/kit/plot_view.h"
#include "platform/kit/title_readout.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

class WebDisplay final : public Display {
public:
    WebDisplay();

    void present(const TextScreen& text, const GraphicsScreen* graphics) override;
    Key readKey(int timeoutMs) override;
    void waitForInput(int timeoutMs) override;
    void discardTypedKeys() override;
    void bell() override;
    void pause(int milliseconds) override;
    bool redirected() const override;
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override;
    const char* droppedFile() const override { return queue_.droppedFile.c_str(); }
    void showReadout(const ReadoutTable& table) override;
    void showFile(const ShownFile& file) override;
    void showBand(const ShownBand& band) override;
    BandChoice chosenBand() const override { return queue_.chosen; }

    // What the page hands in, between the run's waits.
    void type(Key key);
    // A file or folder put on the drive, as if dropped on the screen: it
    // answers the prompt, or joins the files shown after the one shown.
    void drop(std::string path);
    // The pointer over screen pixel (x, y), or off the screen: the title
    // follows, as the window's does.
    void pointAt(int x, int y, bool onScreen);
    // The gestures on the plot (platform/kit/plot_view.h), each handed to
    // the run as the band it chooses: a wheel step in (`steps` > 0) or out
    // at screen column `x`, a pan of `quarters`, the whole file; and a drag
    // begun at pixel (x, y), moved to column x (its columns shown inverted)
    // and ended there. True where the run is to be woken.
    bool zoomAt(int x, int steps);
    bool pan(int quarters);
    bool showWhole();
    void beginDragAt(int x, int y);
    void moveDragTo(int x);
    bool endDragAt(int x);
    // The band of the points the plot shows, none for the whole file.
    std::optional<FrequencyBand> shownBand() const;

    // A key of `kind` waits to be read.
    bool keyWaiting(KeyKind kind) const {
        return std::any_of(queue_.keys.begin(), queue_.keys.end(), [kind](const Key& key) { return key.kind == kind; });
    }
    // The plot that shows, or null in text mode.
    const GraphicsScreen* shownPlot() const { return graphicsMode_ ? &shownBits_ : nullptr; }
    // The name a saved picture of the shown plot gets (pictureName of the
    // file it was read from).
    std::string plotPictureName() const;
    // The file of the shown plot as it was handed over, or null in text mode.
    const TitleReadout* plotFile() const { return graphicsMode_ ? &readout_ : nullptr; }
    // The screen as it shows, painted at `width` x `height` pixels by the
    // kit's fit (every screen pixel shown at least once from 640 x 200 up),
    // RGBA bytes row by row: the page's picture between and below the
    // whole scales.
    std::vector<std::uint32_t> fittedPicture(int width, int height) const;

private:
    void waitFor(int timeoutMs, bool forKey);
    void showPageTitle();
    bool choose(const std::optional<BandChoice>& choice);
    void paintShown();

    KeyQueue queue_;
    bool presented_ = false;
    bool graphicsMode_ = false;
    GraphicsScreen shownBits_;
    TextScreen shownText_;
    std::vector<std::uint32_t> pixels_;   // 640 x 400, row by row, RGBA bytes
    std::optional<ScreenPixel> pointer_;  // none off the screen
    TitleReadout readout_;
    PlotView view_;
    bool reportWaiting_ = false;  // a report waits for the key that goes on
    int place_ = -1;              // where the page was told the run waits
};

// The text screen as text: its 25 rows, each without its trailing blanks,
// one line each, the characters as Latin-1 written in UTF-8.
std::string screenText(const TextScreen& text);

}  // namespace bodeplot
