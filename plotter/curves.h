#pragma once
// The amplitude (solid) and phase (dashed) curves, drawn over the frame.
#include "plotter/response_data.h"
#include "screen/console.h"

namespace bodeplot {

// The phase's dashes start afresh on every segment, as the plot's own rule
// has it; with `continuousDashes` the pattern runs on from each segment
// into the next, so that points closer than a dash still show one.
void drawCurves(Console& console, const ResponseData& data, bool continuousDashes = false);

}  // namespace bodeplot
