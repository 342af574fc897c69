#pragma once
// SVG and PDF pictures are drawn by a module of their own
// (bodeplot-vector.so, installed and found as the display modules are,
// platform/display_module.h), so that only these exports load cairo: a PNG
// export and the displays never do. As with the displays, nothing of the
// C++ library crosses between the executable and the module, and nothing
// is thrown across: a picture goes in as a plain record, its bytes come
// back through a plain function, and a failure's reason as a C string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {

enum BodeplotVectorFormat : int { bodeplotSvg = 0, bodeplotPdf = 1 };

// A finished picture as the module draws it. Each lit pixel becomes a
// rectangle `pixelWidth` units wide and `pixelHeight` high on a page of
// `width * pixelWidth` x `height * pixelHeight` units, in the foreground
// colour on the background; the page's physical size is `scale` times the
// default one.
struct BodeplotVectorPicture {
    int format;                // BodeplotVectorFormat
    const std::uint8_t* bits;  // row by row from the top, bit 7 of a byte leftmost, a set bit lit
    int width, height, rowBytes;
    int pixelWidth, pixelHeight;
    // The character last printed in each cell of 8 x 8 pixels, `textRows`
    // rows of `textColumns`, 0 where none was; null for none at all. They
    // go into the drawing as invisible text, for search and copy.
    const char* characters;
    int textRows, textColumns;
    std::uint8_t foreground[3], background[3];  // red, green, blue
    int scale;
};

// Takes `size` more bytes of the drawing into `output`: 1, or 0 when it cannot.
using BodeplotVectorWrite = int (*)(void* output, const unsigned char* bytes, std::size_t size);

// What the module exports: draws `picture` and hands its bytes to `write`
// (in one or more pieces); 1 when drawn, else 0 with the reason in `whyNot`
// (at most whyNotSize - 1 characters).
using DrawVectorFunction = int (*)(const BodeplotVectorPicture* picture, BodeplotVectorWrite write, void* output,
                                   char* whyNot, std::size_t whyNotSize);
}
#define BODEPLOT_DRAW_VECTOR_SYMBOL "bodeplotDrawVector"

namespace bodeplot {

// Loads the module from where the display modules are found and gives its
// drawing function, loaded for the rest of the process; null, with
// `whyNot` set, when it cannot be loaded or lacks the entry point.
DrawVectorFunction loadVectorModule(std::string& whyNot);

// `picture` drawn by `draw` into `bytes`: false with `reason` set when it fails.
bool drawVectorPicture(DrawVectorFunction draw, const BodeplotVectorPicture& picture, std::vector<unsigned char>& bytes,
                       std::string& reason);

}  // namespace bodeplot
