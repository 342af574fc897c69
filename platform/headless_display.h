#pragma once
// A display with no screen, for tests and batch runs: keys come from a
// script as if typed ahead, and at the end the screen can be written out as
// a PNG picture and the text screen as a text file.
#include <deque>
#include <string>
#include <vector>

#include "platform/display.h"

namespace bodeplot {

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(std::vector<Key> keys, std::string screenshotPath, std::string textDumpPath);

    void present(const TextScreen& text, const GraphicsScreen* graphics) override;
    Key readKey(int timeoutMs) override;
    void waitForInput(int timeoutMs) override;
    void discardTypedKeys() override;
    void bell() override;
    void pause(int milliseconds) override;
    bool redirected() const override;
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override;

    // What went wrong writing the files at the end; empty when nothing did.
    const std::string& outputError() const { return outputError_; }
    int bellCount() const { return bells_; }

private:
    std::deque<Key> keys_;
    std::string screenshotPath_;
    std::string textDumpPath_;
    std::string outputError_;
    int bells_ = 0;
};

// The text screen drawn with the program's glyphs into a 640 x 200 raster
// (80 bytes a row, bit 7 leftmost).
void renderTextScreen(const TextScreen& text, std::uint8_t* bits);

// The text screen as 25 lines of 80 characters and a line "cursor ROW COL".
std::string textDump(const TextScreen& text);

}  // namespace bodeplot
