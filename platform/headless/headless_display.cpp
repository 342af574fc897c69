#include "platform/headless/headless_display.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/png_file.h"
#include "platform/printable_name.h"
#include "screen/text_render.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

HeadlessDisplay::HeadlessDisplay(KeyScript keys, std::string screenshotPath, std::string textDumpPath)
    : keys_(keys.typedAhead.begin(), keys.typedAhead.end()),
      held_(std::make_move_iterator(keys.afterWaits.begin()), std::make_move_iterator(keys.afterWaits.end())),
      screenshotPath_(std::move(screenshotPath)),
      textDumpPath_(std::move(textDumpPath)) {}

void HeadlessDisplay::present(const TextScreen&, const GraphicsScreen*) {}

// Once the keys typed ahead are used up, any wait or poll for a key ends the
// run, even with keys still held for a discard: only a discard types them.
Key HeadlessDisplay::readKey(int) {
    if (keys_.empty()) return Key{KeyKind::endOfInput, 0};
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
}

void HeadlessDisplay::waitForInput(int) {}
void HeadlessDisplay::discardTypedKeys() {
    keys_.clear();
    if (held_.empty()) return;
    keys_.assign(held_.front().begin(), held_.front().end());
    held_.pop_front();
}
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
