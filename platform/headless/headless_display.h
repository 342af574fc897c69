#pragma once
// A display with no screen, for tests and batch runs: keys come from a
// script as if typed ahead (those after each wait in the script only once
// the run next discards the keys typed ahead), and at the end the screen
// can be written out as a PNG picture and the text screen as a text file.
// The script's gestures act on the plot as a pointer's would (plot_view.h).
#include <string>

#include "core/display.h"
#include "platform/kit/key_script.h"
#include "platform/kit/plot_view.h"

namespace bodeplot {

class HeadlessDisplay final : public Display {
public:
    HeadlessDisplay(KeyScript keys, std::string screenshotPath, std::string textDumpPath);

    void present(const TextScreen& text, const GraphicsScreen* graphics) override;
    Key readKey(int timeoutMs) override;
    void waitForInput(int timeoutMs) override;
    void discardTypedKeys() override;
    void bell() override;
    void pause(int milliseconds) override;
    bool redirected() const override;
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) override;
    BandChoice chosenBand() const override { return chosen_; }
    void showFile(const ShownFile& file) override;
    void showBand(const ShownBand& band) override;
    void showReadout(const ReadoutTable& table) override;

    // What went wrong writing the files at the end; empty when nothing did.
    const std::string& outputError() const { return outputError_; }
    int bellCount() const { return bells_; }
    // The band and table of the plot last shown, for tests.
    const PlotView& view() const { return view_; }

private:
    std::vector<ScriptGesture> gestures_;
    KeyReplay keys_;
    PlotView view_;
    BandChoice chosen_;
    std::string screenshotPath_;
    std::string textDumpPath_;
    std::string outputError_;
    int bells_ = 0;
};

}  // namespace bodeplot
