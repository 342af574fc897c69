#pragma once
// Helpers the console tests share: a console on a display that shows
// nothing (or types the keys of a script), and the text a screen's rows show.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/headless/headless_display.h"
#include "platform/kit/key_script.h"
#include "screen/console.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot::testkit {

// A console on a display that shows nothing and has no keys typed (a
// report's key wait ends the run), for writing and drawing into.
struct PlotConsole {
    HeadlessDisplay display{{}, "", ""};
    Console console{display};
};

inline std::string withoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

// A row of the text screen, without its trailing blanks.
inline std::string rowText(const TextScreen& screen, int row) {
    return withoutTrailingBlanks(
        std::string_view(screen.cells[static_cast<std::size_t>(row - 1)].data(), screenColumns));
}

inline char characterAt(const TextScreen& screen, int row, int column) { return cellAt(screen, row, column); }

// A graphics cell reads as the printable character whose glyph it holds, or
// '?' when it holds none.
inline char characterAt(const GraphicsScreen& screen, int row, int column) {
    Glyph cell{};
    for (int dy = 0; dy < 8; ++dy) {
        cell[static_cast<std::size_t>(dy)] =
            screen.bits[static_cast<std::size_t>((8 * (row - 1) + dy) * rasterRowBytes + column - 1)];
    }
    for (int code = 32; code < 127; ++code) {
        if (glyphFor(static_cast<unsigned char>(code)) == cell) return static_cast<char>(code);
    }
    return '?';
}

// Columns first..last of a row of either screen, blanks kept.
template <class Surface>
std::string cellsText(const Surface& screen, int row, int first = 1, int last = screenColumns) {
    std::string text;
    for (int column = first; column <= last; ++column) text += characterAt(screen, row, column);
    return text;
}

// The keys of a script, which must be well formed.
inline KeyScript keysOf(const std::string& script) {
    std::string error;
    auto keys = parseKeyScript(script, error);
    EXPECT_TRUE(keys) << error;
    return keys ? *keys : KeyScript{};
}

// A console whose keys are typed ahead by a script.
struct TypingConsole : PlotConsole {
    TextScreen& screen = console.text;

    void type(const std::string& script) { display = HeadlessDisplay(keysOf(script), "", ""); }
};

}  // namespace bodeplot::testkit
