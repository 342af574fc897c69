#pragma once
// The name a saved picture of the shown plot gets, from the file the plot
// was read from as the prompt was answered.
#include <string>

#include "screen/text_screen.h"

namespace bodeplot {

// The answer written after the file prompt on a text screen, or "" when
// the prompt is not there; an answer too long for its row goes on in the
// next ones.
std::string promptAnswer(const TextScreen& text);

// The picture's name for a plot read from `source`: its last part (after
// any '/', '\' or drive colon) without its last extension, and ".png";
// "bodeplot.png" for a name with nothing left.
std::string savedPictureName(const std::string& source);

}  // namespace bodeplot
