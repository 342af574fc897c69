#pragma once
// A finished one-bit picture drawn as SVG or PDF with cairo: each lit pixel
// a filled rectangle, the runs of lit pixels merged, so that the drawing
// rasterised at any whole scale is the picture at that scale, pixel for
// pixel. The printed characters go over it as invisible text.
#include <string>
#include <vector>

#include "platform/vector_module.h"

namespace bodeplot {

// The default physical size of a unit of the page: 45/64 pt, so that the
// 640 units of a picture's width are 450 pt (158.75 mm) and fit a column
// of 16 cm. Every multiple of it is exact in cairo's fixed-point
// coordinates and in the six decimals it writes them with, so that a
// rectangle's edges land where they belong.
inline constexpr double pointsPerUnit = 45.0 / 64.0;

// A rectangle of lit pixels, in pixels.
struct LitBox {
    int x, y, width, height;
};

// The lit pixels of a picture (laid out as BodeplotVectorPicture's bits) as
// rectangles that cover each exactly once: the runs of each row, a run that
// continues unchanged in the rows below it as one rectangle with them.
std::vector<LitBox> litBoxes(const std::uint8_t* bits, int width, int height, int rowBytes);

// A text of the screen at its cells: a row's printed characters from one
// that is no blank to the last before two blanks or an unprinted cell.
struct CellText {
    int row, column;
    std::string text;
};
std::vector<CellText> cellTexts(const char* characters, int rows, int columns);

// The picture drawn in its format into `bytes`; false with `whyNot` set
// when cairo fails.
bool drawVector(const BodeplotVectorPicture& picture, std::vector<unsigned char>& bytes, std::string& whyNot);

}  // namespace bodeplot
