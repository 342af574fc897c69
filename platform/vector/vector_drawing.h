#pragma once
// A finished one-bit picture drawn as SVG or PDF with cairo: each lit pixel
// a filled rectangle, the runs of lit pixels merged, so that the drawing
// rasterised at any whole scale is the picture at that scale, pixel for
// pixel. The printed characters go over it as invisible text.
#include <string>
#include <vector>

#include "platform/vector_module.h"

namespace bodeplot {

// The default physical size of a unit of the page: 5/8 pt, so that the 640
// units of a picture's width are 400 pt (141 mm) and fit a column of 16 cm.
// Every multiple of it is exact in cairo's fixed-point coordinates and in
// the three decimals it writes a PDF's rectangles with, so that every edge
// lands exactly on a pixel's edge at 115.2 dpi and any whole multiple of it.
inline constexpr double pointsPerUnit = 5.0 / 8.0;

// A rectangle of lit pixels, in pixels.
struct LitBox {
    int x, y, width, height;
};

// The lit pixels of a picture (laid out as BodeplotVectorPicture's bits) as
// rectangles of lit pixels that cover every one: from the first pixel not
// yet covered, row by row, as far right as the row is lit, and down as far
// as every row below is lit across the same width. They may overlap; the
// fewer rectangles, the smaller and quicker the drawing.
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
