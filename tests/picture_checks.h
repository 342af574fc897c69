#pragma once
// Helpers the picture tests share: which pixels are lit, and whether a
// character cell holds exactly a character's glyph.
#include <set>
#include <string_view>
#include <utility>

#include "console_checks.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"

namespace bodeplot::testkit {

using Pixel = std::pair<int, int>;  // x, y
using PixelSet = std::set<Pixel>;

inline PixelSet litPixels(const GraphicsScreen& g) {
    PixelSet lit;
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) {
            if (pixelAt(g, x, y)) lit.insert({x, y});
        }
    }
    return lit;
}

// The pixels lit in `after` but not in `before`.
inline PixelSet addedPixels(const GraphicsScreen& before, const GraphicsScreen& after) {
    PixelSet added;
    for (const Pixel& p : litPixels(after)) {
        if (!pixelAt(before, p.first, p.second)) added.insert(p);
    }
    return added;
}

// True when the cells from (row, column) on hold the glyphs of `text`, all
// 64 pixels of each.
inline bool cellsShow(const GraphicsScreen& g, int row, int column, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Glyph& glyph = glyphFor(static_cast<unsigned char>(text[i]));
        const int left = 8 * (column - 1 + static_cast<int>(i));
        for (int dy = 0; dy < 8; ++dy) {
            for (int dx = 0; dx < 8; ++dx) {
                const bool inGlyph = (glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1u;
                if (pixelAt(g, left + dx, 8 * (row - 1) + dy) != inGlyph) return false;
            }
        }
    }
    return true;
}

// drawFrame and drawCurves on the example's plot coordinates and labels.
inline GraphicsScreen exampleDrawn() {
    PlotConsole run;
    Console& console = run.console;
    ResponseData data;
    data.pointCount = 4;
    data.logFrequency = true;
    data.frequency = {0, 48, 228, 408, 588};
    data.amplitude = {0, 8, 21.35f, 97, 186};
    data.phase = {0, 99.47222f, 119.25f, 141.5f, 163.75f};
    drawFrame(console, plotRectangle, AxisLabels{10, 10000, 0, -40});
    drawCurves(console, data);
    return console.graphics;
}

// A screen in graphics mode whose window maps world onto pixels one to one
// inside the given viewport.
inline GraphicsScreen pixelWindowScreen(std::int16_t left = 0, std::int16_t top = 0,
                                        std::int16_t right = rasterWidth - 1, std::int16_t bottom = rasterHeight - 1) {
    GraphicsScreen g;
    setGraphicsMode(g);
    setViewport(g, left, top, right, bottom);
    setWindow(g, left, top, right, bottom);
    return g;
}

}  // namespace bodeplot::testkit
