#include "plotter/curves.h"

namespace bodeplot {

// Placeholder until the graphics screen lands.
void drawCurves(Console& console, const ResponseData& data) {
    (void)console;
    (void)data;
}

}  // namespace bodeplot
