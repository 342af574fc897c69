#pragma once
// A display with no screen, for tests and batch runs: keys come from a
// script as if typed ahead (those after each wait in the script only once
// the run next discards the keys typed ahead), and at the end the screen
// can be written out as a PNG picture and the text screen as a text file.
// The script's gestures zoom the plot (script_display.h).
#include <string>

#include "platform/kit/script_display.h"

namespace bodeplot {

class HeadlessDisplay final : public ScriptDisplay {
public:
    HeadlessDisplay(KeyScript keys, std::string screenshotPath, std::string textDumpPath);

    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override;

    // What went wrong writing the files at the end; empty when nothing did.
    const std::string& outputError() const { return outputError_; }

private:
    std::string screenshotPath_;
    std::string textDumpPath_;
    std::string outputError_;
};

}  // namespace bodeplot
