#pragma once
// The displays of a run that nobody watches: the headless display, the
// page's check in Node, the tests and the fuzz targets.
#include <utility>

#include "core/display.h"
#include "platform/kit/key_script.h"

namespace bodeplot {

// A display with no screen whose keys come from a key script, as if typed
// ahead (those after each wait in the script only once the run next
// discards the keys typed ahead); it counts the bells rung. Once the keys
// are used up, a wait for one ends the run.
class ScriptDisplay : public Display {
public:
    explicit ScriptDisplay(KeyScript keys) : keys_(std::move(keys)) {}
    void present(const TextScreen&, const GraphicsScreen*) override {}
    Key readKey(int) override { return keys_.next(); }
    void waitForInput(int) override {}
    void discardTypedKeys() override { keys_.discard(); }
    void bell() override { ++bells_; }
    void pause(int) override {}
    bool redirected() const override { return false; }
    void returnToStartMode(const TextScreen&, const GraphicsScreen*) override {}
    int bellCount() const { return bells_; }

private:
    KeyReplay keys_;
    int bells_ = 0;
};

// The same with no keys at all, so that a report asking for one ends the
// run at once.
class HiddenDisplay : public ScriptDisplay {
public:
    HiddenDisplay() : ScriptDisplay(KeyScript{}) {}
};

}  // namespace bodeplot
