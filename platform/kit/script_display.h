#pragma once
// The displays of a run that nobody watches: the headless display, the
// page's check in Node, the tests and the fuzz targets.
#include <optional>
#include <utility>
#include <vector>

#include "core/display.h"
#include "platform/kit/key_script.h"
#include "platform/kit/plot_view.h"

namespace bodeplot {

// A display with no screen whose keys come from a key script, as if typed
// ahead (those after each wait in the script only once the run next
// discards the keys typed ahead); it counts the bells rung. Once the keys
// are used up, a wait for one ends the run. The script's gestures act on
// the plot as a pointer's would (plot_view.h); one that changes nothing
// (every one off a plot) is as if not made.
class ScriptDisplay : public Display {
public:
    explicit ScriptDisplay(KeyScript keys) : gestures_(std::move(keys.gestures)), keys_(std::move(keys)) {}
    void present(const TextScreen&, const GraphicsScreen*) override {}
    Key readKey(int) override {
        for (;;) {
            const Key key = keys_.next();
            if (key.kind != KeyKind::bandChosen || key.code >= gestures_.size()) return key;
            if (const std::optional<BandChoice> choice = scriptedBand(view_, gestures_[key.code])) {
                chosen_ = *choice;
                return key;
            }
        }
    }
    BandChoice chosenBand() const override { return chosen_; }
    void showFile(const ShownFile&) override { viewGone(view_); }
    void showBand(const ShownBand& band) override { viewBandShown(view_, band); }
    void showReadout(const ReadoutTable& table) override { viewTableShown(view_, table); }
    // The band and table of the plot last shown.
    const PlotView& view() const { return view_; }
    void waitForInput(int) override {}
    void discardTypedKeys() override { keys_.discard(); }
    void bell() override { ++bells_; }
    void pause(int) override {}
    bool redirected() const override { return false; }
    void returnToStartMode(const TextScreen&, const GraphicsScreen*) override {}
    int bellCount() const { return bells_; }

private:
    std::vector<ScriptGesture> gestures_;
    KeyReplay keys_;
    PlotView view_;
    BandChoice chosen_;
    int bells_ = 0;
};

// The same with no keys at all, so that a report asking for one ends the
// run at once.
class HiddenDisplay : public ScriptDisplay {
public:
    HiddenDisplay() : ScriptDisplay(KeyScript{}) {}
};

}  // namespace bodeplot
