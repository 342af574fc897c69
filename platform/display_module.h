#pragma once
// The terminal and window displays are built as modules of their own
// (bodeplot-terminal.so, bodeplot-window.so; installed in lib/bodeplot/, in
// the build tree beside the executable) and loaded only when the run asks
// for them, so that a headless run starts without loading the terminal and
// desktop libraries at all.
//
// Built with BODEPLOT_STATIC_RUNTIME (off by default, and in packages), the
// executable carries its own copy of the C++ library, while a module always
// uses the shared one. So that either build works, no object of the C++
// library crosses between them, and nothing is thrown across: the reason a
// display cannot open comes back as a C string, and a module's display is
// wrapped in a ModuleDisplay, whose calls cannot throw. What does cross is
// plain records (the screens, keys, the readout table's pointers) and the
// calls of Display itself.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/display.h"

// What a display module exports: opens its display, or gives nothing with the
// reason in `whyNot` (a string of at most whyNotSize - 1 characters).
extern "C" {
using OpenDisplayFunction = bodeplot::Display* (*)(char* whyNot, std::size_t whyNotSize);
}
#define BODEPLOT_OPEN_DISPLAY_SYMBOL "bodeplotOpenDisplay"

namespace bodeplot {

// Loads the module `name` ("terminal" or "window") from the place relative to
// the executable where it is installed, or else from beside the executable,
// and opens its display. The module stays loaded for the rest of the
// process.
std::unique_ptr<Display> openDisplayModule(std::string_view name, std::string& whyNot);

// The same for the module file at `path`: nothing, with `whyNot` set, when
// it cannot be loaded, lacks the entry point, or its display cannot open.
std::unique_ptr<Display> openDisplayModuleFile(const std::filesystem::path& path, std::string_view name,
                                               std::string& whyNot);

// Where the module file `fileName` (such as "bodeplot-terminal.so") is
// loaded from, found as openDisplayModule finds a display's; empty when the
// program cannot tell where it is.
std::filesystem::path moduleFilePath(const std::string& fileName);

// For the modules: a display whose every call is noexcept, so that an
// exception inside the module (only the C++ library's own, such as
// std::bad_alloc) ends the process there, as it would have ended it uncaught
// anyway, instead of unwinding through the executable's frames.
class ModuleDisplay final : public Display {
public:
    explicit ModuleDisplay(std::unique_ptr<Display> display) : display_(std::move(display)) {}

    void present(const TextScreen& text, const GraphicsScreen* graphics) noexcept override {
        display_->present(text, graphics);
    }
    Key readKey(int timeoutMs) noexcept override { return display_->readKey(timeoutMs); }
    void waitForInput(int timeoutMs) noexcept override { display_->waitForInput(timeoutMs); }
    void discardTypedKeys() noexcept override { display_->discardTypedKeys(); }
    void bell() noexcept override { display_->bell(); }
    void pause(int milliseconds) noexcept override { display_->pause(milliseconds); }
    bool redirected() const noexcept override { return display_->redirected(); }
    void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) noexcept override {
        display_->returnToStartMode(text, graphics);
    }
    const char* failure() const noexcept override { return display_->failure(); }
    void showReadout(const ReadoutTable& table) noexcept override { display_->showReadout(table); }
    const char* droppedFile() const noexcept override { return display_->droppedFile(); }
    void showFile(const ShownFile& file) noexcept override { display_->showFile(file); }
    BandChoice chosenBand() const noexcept override { return display_->chosenBand(); }
    void showBand(const ShownBand& band) noexcept override { display_->showBand(band); }

private:
    std::unique_ptr<Display> display_;
};

// For the modules: the body of bodeplotOpenDisplay, given the display's own
// opening function.
template <class Open>
Display* openForExecutable(Open open, char* whyNot, std::size_t whyNotSize) noexcept {
    std::string reason;
    std::unique_ptr<Display> display = open(reason);
    if (!reason.empty() && whyNotSize > 0) std::snprintf(whyNot, whyNotSize, "%s", reason.c_str());
    if (!display) return nullptr;
    return new ModuleDisplay(std::move(display));
}

}  // namespace bodeplot
