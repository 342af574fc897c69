#pragma once
// The amplitude (solid) and phase (dashed) curves, drawn over the frame.
#include "plotter/response_data.h"
#include "screen/console.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

// The phase's dashes start afresh on every segment, as the plot's own rule
// has it; with `continuousDashes` the pattern runs on from each segment
// into the next, so that points closer than a dash still show one.
void drawCurves(Console& console, const ResponseData& data, bool continuousDashes = false);

// A reference's curves, drawn after the file's own: its amplitude dotted,
// its phase in long dashes and dots, so that neither reads as the file's
// solid or dashed curve, nor as the other. Their styles run on along each
// curve, so that they keep their looks however close the points lie.
inline constexpr LineStyle referenceAmplitudeLine = 0x8888;
inline constexpr LineStyle referencePhaseLine = 0xFF18;

struct CurveStyles {
    LineStyle amplitude = solidLine;
    LineStyle phase = dashedLine;
    bool runOn = false;  // along the whole curve, rather than afresh with every segment
};
inline constexpr CurveStyles fileCurves{};
inline constexpr CurveStyles referenceCurves{referenceAmplitudeLine, referencePhaseLine, true};

// drawCurves in other styles.
void drawCurvesIn(Console& console, const ResponseData& data, const CurveStyles& styles);

}  // namespace bodeplot
