#pragma once
// Numbers as the screens show them: the text of a single-precision value,
// and that text written at a screen's cursor.
#include <string>

#include "screen/text_flow.h"

namespace bodeplot {

// The on-screen text of a single-precision value: a sign place ("-" or a blank) and the body, no trailing blank.
std::string formatNumber(float value);

// formatNumber's text without its sign place: "-" or nothing before the
// body, as a number reads inside a line (the readout, the figures).
std::string numberWithoutSignPlace(float value);

// Writes formatNumber's text and one blank at the cursor of a screen (the
// text screen or the graphics screen), under the fit rule: the blank counts,
// so a text that would run past column 80 starts on a new row first.
template <class Surface>
void printNumber(Surface& screen, float value) {
    writeFitted(screen, formatNumber(value) + " ");
}

}  // namespace bodeplot
