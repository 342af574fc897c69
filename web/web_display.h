#pragma once
// The display of the web page: the screen is painted into a 640 x 400
// picture (every pixel row twice) that the page puts on its canvas, keys
// come from the page's key presses, and every wait gives the browser back
// its event loop (the run is suspended there and resumed by a key, a
// picked file or the time running out).
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/display.h"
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
    void showReadout(const ReadoutTable& table) override;
    void showFile(const ShownFile& file) override;

    // What the page hands in, between the run's waits.
    void type(Key key);
    // A file put on the drive to answer the next run's prompt: the run in
    // progress ends at its next wait.
    void pick(std::string name);
    std::optional<std::string> takePick();
    // The pointer over screen pixel (x, y), or off the screen: the title
    // follows, as the window's does.
    void pointAt(int x, int y, bool onScreen);

    // The plot that shows, or null in text mode.
    const GraphicsScreen* shownPlot() const { return graphicsMode_ ? &shownBits_ : nullptr; }
    // The name a saved picture of the shown plot gets (pictureName of the
    // file it was read from).
    std::string plotPictureName() const;

private:
    enum class Until { key, timeOnly };
    void waitFor(int timeoutMs, Until until);
    bool interrupted() const { return picked_.has_value(); }
    void showPageTitle();

    std::deque<Key> keys_;
    std::optional<std::string> picked_;
    bool presented_ = false;
    bool graphicsMode_ = false;
    GraphicsScreen shownBits_;
    TextScreen shownText_;
    std::vector<std::uint32_t> pixels_;  // 640 x 400, row by row, RGBA bytes
    std::optional<ScreenPixel> pointer_;  // none off the screen
    TitleReadout readout_;
};

}  // namespace bodeplot
