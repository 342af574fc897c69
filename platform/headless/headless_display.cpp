#include "platform/headless/headless_display.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "platform/kit/printable_name.h"
#include "platform/png_file.h"
#include "screen/graphics_screen.h"
#include "screen/text_render.h"
#include "screen/text_screen.h"

namespace bodeplot {

HeadlessDisplay::HeadlessDisplay(KeyScript keys, std::string screenshotPath, std::string textDumpPath)
    : gestures_(std::move(keys.gestures)),
      keys_(std::move(keys)),
      screenshotPath_(std::move(screenshotPath)),
      textDumpPath_(std::move(textDumpPath)) {}

void HeadlessDisplay::present(const TextScreen&, const GraphicsScreen*) {}

// A gesture that changes nothing (none off a plot) is as if not made.
Key HeadlessDisplay::readKey(int) {
    for (;;) {
        const Key key = keys_.next();
        if (key.kind != KeyKind::bandChosen || key.code >= gestures_.size()) return key;
        if (const std::optional<BandChoice> choice = scriptedBand(view_, gestures_[key.code])) {
            chosen_ = *choice;
            return key;
        }
    }
}

void HeadlessDisplay::showFile(const ShownFile&) { viewGone(view_); }
void HeadlessDisplay::showBand(const ShownBand& band) { viewBandShown(view_, band); }
void HeadlessDisplay::showReadout(const ReadoutTable& table) { viewTableShown(view_, table); }

void HeadlessDisplay::waitForInput(int) {}
void HeadlessDisplay::discardTypedKeys() { keys_.discard(); }
void HeadlessDisplay::bell() { ++bells_; }
void HeadlessDisplay::pause(int) {}
bool HeadlessDisplay::redirected() const { return false; }

void HeadlessDisplay::returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) {
    if (!screenshotPath_.empty()) {
        std::string error;
        bool written;
        if (graphics != nullptr) {
            written = writeOneBitPng(screenshotPath_, graphics->bits.data(), rasterWidth, rasterHeight,
                                     rasterRowBytes, Rgb{255, 255, 255}, error);
        } else {
            GraphicsScreen picture;
            renderTextScreen(text, picture.bits.data());
            written = writeOneBitPng(screenshotPath_, picture.bits.data(), rasterWidth, rasterHeight,
                                     rasterRowBytes, Rgb{170, 170, 170}, error);
        }
        if (!written) outputError_ += error + "\n";
    }
    if (!textDumpPath_.empty()) {
        std::ofstream out(textDumpPath_, std::ios::binary);
        out << textDump(text);
        out.flush();
        if (!out) outputError_ += printableName(textDumpPath_) + ": " + std::strerror(errno) + "\n";
    }
}

}  // namespace bodeplot
