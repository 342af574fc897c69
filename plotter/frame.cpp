#include "plotter/frame.h"

#include <cstdint>
#include <string_view>

#include "numeric/extended_float.h"
#include "screen/graphics_screen.h"
#include "screen/number_form.h"
#include "screen/text_flow.h"

namespace bodeplot {

namespace {

// The plot rectangle as the viewport's pixels.
constexpr std::int16_t plotLeft = static_cast<std::int16_t>(plotRectangle.xMin);
constexpr std::int16_t plotTop = static_cast<std::int16_t>(plotRectangle.yMin);
constexpr std::int16_t plotRight = static_cast<std::int16_t>(plotRectangle.xMax);
constexpr std::int16_t plotBottom = static_cast<std::int16_t>(plotRectangle.yMax);

constexpr std::int16_t frameColour = 3;
constexpr int ticksPerEdge = 10;

struct Caption {
    std::int16_t row;
    std::string_view text;
};

// Each letter on its own row; the gaps are rows left empty.
constexpr Caption phaseCaption[] = {{7, "P"},  {8, "H"},  {9, "A"},  {10, "S"}, {11, "E"},
                                    {13, "|"}, {15, "D"}, {16, "E"}, {17, "G"}, {18, "."}};
constexpr std::int16_t phaseCaptionColumn = 77;
constexpr Caption amplitudeCaption[] = {{7, "M"},  {8, "A"},  {9, "G"},  {10, "N"}, {11, "I"}, {12, "T"},
                                        {13, "U"}, {14, "D"}, {15, "E"}, {18, "d"}, {19, "B"}, {20, "."}};
constexpr std::int16_t amplitudeCaptionColumn = 3;

void writeAt(GraphicsScreen& g, std::int16_t row, std::int16_t column, std::string_view text) {
    locateCursor(g, row, column);
    writeFitted(g, text);
}

void numberAt(GraphicsScreen& g, std::int16_t row, std::int16_t column, float value) {
    locateCursor(g, row, column);
    printNumber(g, value);
}

// Every tick position is worked out in extended precision from the stored
// limits and steps and rounded to single precision only as it is handed over.
float roundToSingle(ExtendedFloat value) { return static_cast<float>(value); }

void drawTicks(GraphicsScreen& g, const PlotLimits& limits) {
    using L = ExtendedFloat;
    const float xStep = roundToSingle((L{limits.xMax} - L{limits.xMin}) / ticksPerEdge);
    const float yStep = roundToSingle((L{limits.yMax} - L{limits.yMin}) / ticksPerEdge);
    // No tick for i = 10: the far ends of the edges stay unmarked.
    for (std::int16_t i = 0; i < ticksPerEdge; ++i) {
        const float tickX = roundToSingle(static_cast<L>(i) * xStep + limits.xMin);
        const float tickY = roundToSingle(static_cast<L>(i) * yStep + limits.yMin);
        drawLine(g, tickX, limits.yMax, tickX, roundToSingle(L{limits.yMax} - L{yStep} / 4));
        drawLine(g, limits.xMin, tickY, roundToSingle(L{xStep} / 8 + limits.xMin), tickY);
        drawLine(g, roundToSingle(L{limits.xMax} - L{xStep} / 8), tickY, limits.xMax, tickY);
    }
}

void writeTexts(GraphicsScreen& g, const AxisLabels& labels) {
    writeAt(g, 25, 30, "Frequency");
    writeAt(g, 23, 30, "Press Q/ q to exit");
    numberAt(g, 25, 4, labels.lowFrequency);
    // A long number does not fit from column 70: it ends the line first,
    // which scrolls everything drawn so far up by one text row.
    numberAt(g, 25, 70, labels.highFrequency);
    numberAt(g, 2, 1, labels.highAmplitude);
    numberAt(g, 24, 1, labels.lowAmplitude);
    writeAt(g, 1, 15, "Amplitude (Solid) & Phase (Dashed) vs Frequency");
    writeAt(g, 2, 76, "+180");
    writeAt(g, 24, 76, "-180");
    for (const Caption& c : phaseCaption) writeAt(g, c.row, phaseCaptionColumn, c.text);
    for (const Caption& c : amplitudeCaption) writeAt(g, c.row, amplitudeCaptionColumn, c.text);
}

}  // namespace

void drawFrame(Console& console, const PlotLimits& limits, const AxisLabels& labels) {
    GraphicsScreen& g = console.graphics;
    setGraphicsMode(g);
    console.graphicsShowing = true;
    presentScreen(console);

    setViewport(g, plotLeft, plotTop, plotRight, plotBottom);
    setWindow(g, limits.xMin, limits.yMin, limits.xMax, limits.yMax);
    drawBox(g, limits.xMin, limits.yMax, limits.xMax, limits.yMin, frameColour, solidLine);
    drawTicks(g, limits);
    writeTexts(g, labels);
}

}  // namespace bodeplot
