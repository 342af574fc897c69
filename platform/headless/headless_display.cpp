/*
 * Writes a headless run's results when the program returns to its start mode: a one-bit PNG of the
 * screen and a text dump, either skipped when its path is empty. Failures gather in outputError_
 * as lines of text, so a failed picture does not keep the dump from being tried.
 */
#include "platform/headless/headless_display.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "drive/printable_name.h"
#include "platform/kit/screen_colours.h"
#include "platform/png_file.h"
#include "screen/graphics_screen.h"
#include "screen/text_render.h"
#include "screen/text_screen.h"

namespace bodeplot {

HeadlessDisplay::HeadlessDisplay(KeyScript keys, std::string screenshotPath, std::string textDumpPath)
    : ScriptDisplay(std::move(keys)),
      screenshotPath_(std::move(screenshotPath)),
      textDumpPath_(std::move(textDumpPath)) {}

void HeadlessDisplay::returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) {
    if (!screenshotPath_.empty()) {
        std::string error;
        bool written;
        if (graphics != nullptr) {
            written = writeOneBitPng(screenshotPath_, graphics->bits.data(), rasterWidth, rasterHeight, rasterRowBytes,
                                     rgbOf(screenWhite), error);
        } else {
            // With no graphics screen, the text is drawn into a temporary raster of the same size,
            // so both cases share one PNG writer and differ in the colour passed.
            GraphicsScreen picture;
            renderTextScreen(text, picture.bits.data());
            written = writeOneBitPng(screenshotPath_, picture.bits.data(), rasterWidth, rasterHeight, rasterRowBytes,
                                     rgbOf(screenGrey), error);
        }
        if (!written) outputError_ += error + "\n";
    }
    if (!textDumpPath_.empty()) {
        std::ofstream out(textDumpPath_, std::ios::binary);
        out << textDump(text);
        // Flushing here makes a late write error show in the stream state before it is tested.
        out.flush();
        if (!out) outputError_ += printableName(textDumpPath_) + ": " + std::strerror(errno) + "\n";
    }
}

}  // namespace bodeplot
