// The vector pictures' own rules: rectangles that cover the lit pixels and
// nothing else, the texts taken from the printed cells, and the SVG's page
// and text elements.
#include "platform/vector/vector_drawing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace bodeplot {
namespace {

// A picture of one bit a pixel, in the layout litBoxes reads: rows one after another, each padded
// to whole bytes, with the leftmost pixel in a byte's highest bit.
struct Picture {
    int width, height, rowBytes;
    std::vector<std::uint8_t> bits;

    // A row's bytes are rounded up, so a width of 9 takes 2 bytes. The bits start at zero, all
    // dark. rowBytes must stay declared before bits, since members are initialised in the order of
    // their declaration and the size of bits is computed from it.
    Picture(int w, int h) : width(w), height(h), rowBytes((w + 7) / 8), bits(static_cast<std::size_t>(rowBytes * h)) {}
    bool lit(int x, int y) const {
        // For x = 10 this is byte 1 of the row and the mask 0x80 >> 2 = 0x20.
        return (bits[static_cast<std::size_t>(y * rowBytes + x / 8)] & (0x80u >> (x % 8))) != 0;
    }
    // The pixel must lie inside the picture, as neither this nor lit checks its arguments.
    // Lighting a pixel twice changes nothing.
    void light(int x, int y) {
        bits[static_cast<std::size_t>(y * rowBytes + x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
};

// Every box lies on lit pixels alone, and every lit pixel is in a box.
void expectExactCover(const Picture& picture, const std::string& what) {
    // One mark for each pixel, set to 1 however many boxes hold it, so overlapping boxes would
    // pass here. The number of boxes is checked apart, in ShapesTakeFewBoxes.
    std::vector<int> covered(static_cast<std::size_t>(picture.width * picture.height));
    for (const LitBox& box : litBoxes(picture.bits.data(), picture.width, picture.height, picture.rowBytes)) {
        ASSERT_GT(box.width, 0) << what;
        ASSERT_GT(box.height, 0) << what;
        for (int y = box.y; y < box.y + box.height; ++y) {
            for (int x = box.x; x < box.x + box.width; ++x) {
                // The bounds come first, so a box reaching out of the picture fails the test
                // before lit reads past the bits. For a width of 9 they also catch a box running
                // into the 7 padding bits of a row.
                ASSERT_TRUE(x < picture.width && y < picture.height && picture.lit(x, y))
                    << what << ": " << x << "," << y;
                covered[static_cast<std::size_t>(y * picture.width + x)] = 1;
            }
        }
    }
    // The loop above proves that no box holds a dark pixel. This one finds the lit pixels that no
    // box reached.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            ASSERT_EQ(covered[static_cast<std::size_t>(y * picture.width + x)] == 1, picture.lit(x, y))
                << what << ": " << x << "," << y;
        }
    }
}

TEST(VectorDrawingTest, TheBoxesCoverTheLitPixelsAndNothingElse) {
    // The fixed seed gives the same pictures on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // 7, 8 and 9 lie around a byte's edge, where the padding of a row changes from one bit to none
    // to seven.
    for (const int width : {1, 7, 8, 9, 23, 640}) {
        for (const int percent : {0, 3, 50, 97, 100}) {
            Picture picture(width, 13);
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The remainder is 0 to 99, so 0 percent lights no pixel and 100 percent
                    // lights them all.
                    if (static_cast<int>(random() % 100) < percent) picture.light(x, y);
                }
            }
            expectExactCover(picture, std::to_string(width) + " wide, " + std::to_string(percent) + "% lit");
        }
    }
}

TEST(VectorDrawingTest, ShapesTakeFewBoxes) {
    // The block spans x = 3 to 11 and so crosses a byte's edge. It must still come out as one box,
    // which needs runs joined both across bytes and down the rows.
    Picture block(16, 5), outline(10, 6);
    for (int y = 0; y < 5; ++y) {
        for (int x = 3; x < 12; ++x) block.light(x, y);
    }
    for (int x = 0; x < 10; ++x) outline.light(x, 0), outline.light(x, 5);
    for (int y = 0; y < 6; ++y) outline.light(0, y), outline.light(9, y);
    EXPECT_EQ(litBoxes(block.bits.data(), 16, 5, block.rowBytes).size(), 1u);
    // One box for each side of the outline. The corners belong to two sides, but the count must
    // not grow for them.
    EXPECT_EQ(litBoxes(outline.bits.data(), 10, 6, outline.rowBytes).size(), 4u);
    expectExactCover(outline, "outline");
}

TEST(VectorDrawingTest, TheTextsAreTheRowsPrintedCellsSplitAtTwoBlanks) {
    // Each case gives a row's cells and the column where each text starts. Two blanks end a text
    // while one stays inside it, so "a b  c" gives "a b" at 0 and "c" at 5. A zero cell or a
    // control character ends a text too, as the third case shows.
    const struct {
        std::string row;
        std::vector<std::pair<int, std::string>> texts;
    } cases[] = {
        {"-40" + std::string(6, ' ') + "Press Q/ q to exit  ", {{0, "-40"}, {9, "Press Q/ q to exit"}}},
        {" 10 ", {{1, "10"}}},
        {std::string("1\0"
                     "2",
                     3) +
             " x\x01y",
         {{0, "1"}, {2, "2 x"}, {6, "y"}}},
        {"a b  c", {{0, "a b"}, {5, "c"}}},
        {std::string(3, '\0'), {}},
    };
    for (const auto& c : cases) {
        std::string cells = c.row;
        // The rest of the 40 columns is filled with zero cells, which must add no text.
        cells.resize(40, '\0');
        std::vector<std::pair<int, std::string>> found;
        for (const CellText& text : cellTexts(cells.data(), 1, 40)) {
            EXPECT_EQ(text.row, 0);
            found.emplace_back(text.column, text.text);
        }
        EXPECT_EQ(found, c.texts) << c.row;
    }
    EXPECT_TRUE(cellTexts(nullptr, 25, 80).empty());
}

TEST(VectorDrawingTest, TheSvgHasItsPageAndItsTextsAtTheirCells) {
    Picture picture(16, 16);
    picture.light(3, 2);
    // Two rows of two cells. The first row stays zero and gives no text, and the second holds
    // "R&".
    std::string characters(4, '\0');
    characters[2] = 'R';
    characters[3] = '&';
    const BodeplotVectorPicture vector{
        bodeplotSvg, picture.bits.data(), 16,        16, picture.rowBytes, 1, 2, characters.data(), 2,
        2,           {255, 255, 255},     {0, 0, 0}, 2};
    std::vector<unsigned char> bytes;
    std::string whyNot;
    ASSERT_TRUE(drawVector(vector, bytes, whyNot)) << whyNot;
    const std::string svg(bytes.begin(), bytes.end());
    // Each pixel is 1 wide and 2 high in the drawing, so 16 x 16 pixels give a view of 16 x 32.
    EXPECT_NE(svg.find("width=\"20pt\" height=\"40pt\" viewBox=\"0 0 16 32\""), std::string::npos) << svg;
    // The lit pixel (3, 2) becomes the rectangle from x 3 to 4 and from y 4 to 6, its row doubled
    // in height.
    EXPECT_NE(svg.find("M 3 4 L 4 4 L 4 6 L 3 6 Z"), std::string::npos) << svg;
    // The second row of cells starts at 16, half of the height of 32, and the baseline lies 12
    // below that, at 28. Two cells of 8 make the length of 16. The ampersand must be escaped, or
    // the SVG would not be well-formed XML.
    EXPECT_NE(svg.find("<text x=\"0\" y=\"28\" textLength=\"16\" lengthAdjust=\"spacingAndGlyphs\">R&amp;</text>"),
              std::string::npos)
        << svg;
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
}  // namespace bodeplot
