#include "platform/vector/vector_drawing.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace bodeplot {

namespace {

constexpr int cellPixels = 8;
// The invisible text's font: an em the height of a cell, each character
// half as wide, so that a text spans exactly the cells it was printed in,
// with its baseline three quarters of the way down.
constexpr double advancePerEm = 0.5;
constexpr double ascentPerEm = 0.75;

struct CairoDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
template <class T>
using CairoPointer = std::unique_ptr<T, CairoDeleter>;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

bool legible(char c) { return c >= ' ' && c <= '~'; }

// A font of glyphs that draw nothing, each a cell wide: what is shown with
// it is text for a reader to find and copy, and no pixel. Made by cairo
// itself, so that no system font is looked up.
cairo_status_t invisibleFontExtents(cairo_scaled_font_t*, cairo_t*, cairo_font_extents_t* extents) {
    extents->ascent = ascentPerEm;
    extents->descent = 1 - ascentPerEm;
    extents->height = 1;
    extents->max_x_advance = advancePerEm;
    extents->max_y_advance = 0;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t drawNoGlyph(cairo_scaled_font_t*, unsigned long, cairo_t*, cairo_text_extents_t* extents) {
    extents->x_advance = advancePerEm;
    return CAIRO_STATUS_SUCCESS;
}

double unitOf(std::uint8_t component) { return component / 255.0; }

// The page: the background, then every lit rectangle in the foreground, in
// the units of the picture's page. In a PDF each rectangle is filled on its
// own: a reader that paints every pixel a shape touches (poppler's, as PDF's
// own rule has it) fits a rectangle alone to the pixels it covers, where it
// would widen the rectangles of one shape by the pixels beyond their edges.
void drawPixels(cairo_t* cr, const BodeplotVectorPicture& picture) {
    cairo_set_source_rgb(cr, unitOf(picture.background[0]), unitOf(picture.background[1]),
                         unitOf(picture.background[2]));
    cairo_paint(cr);
    cairo_set_source_rgb(cr, unitOf(picture.foreground[0]), unitOf(picture.foreground[1]),
                         unitOf(picture.foreground[2]));
    for (const LitBox& box : litBoxes(picture.bits, picture.width, picture.height, picture.rowBytes)) {
        cairo_rectangle(cr, box.x * picture.pixelWidth, box.y * picture.pixelHeight, box.width * picture.pixelWidth,
                        box.height * picture.pixelHeight);
        if (picture.format == bodeplotPdf) cairo_fill(cr);
    }
    cairo_fill(cr);
}

double cellWidth(const BodeplotVectorPicture& picture) { return cellPixels * picture.pixelWidth; }
double cellHeight(const BodeplotVectorPicture& picture) { return cellPixels * picture.pixelHeight; }

void showTextsInPdf(cairo_t* cr, const BodeplotVectorPicture& picture) {
    const std::vector<CellText> texts = cellTexts(picture.characters, picture.textRows, picture.textColumns);
    if (texts.empty()) return;
    CairoPointer<cairo_font_face_t> face(cairo_user_font_face_create());
    cairo_user_font_face_set_init_func(face.get(), invisibleFontExtents);
    cairo_user_font_face_set_render_glyph_func(face.get(), drawNoGlyph);
    cairo_set_font_face(cr, face.get());
    cairo_set_font_size(cr, cellHeight(picture));
    // All at once, each character as the one glyph at its cell, each text
    // as a whole: cairo marks such a text with what it reads as (PDF's
    // ActualText), so that the font holds a single glyph rather than one of
    // every character.
    std::string characters;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    for (const CellText& text : texts) {
        for (std::size_t k = 0; k < text.text.size(); ++k) {
            glyphs.push_back({0, static_cast<double>(text.column + static_cast<int>(k)) * cellWidth(picture),
                              (text.row + ascentPerEm) * cellHeight(picture)});
        }
        characters += text.text;
        clusters.push_back({static_cast<int>(text.text.size()), static_cast<int>(text.text.size())});
    }
    cairo_show_text_glyphs(cr, characters.data(), static_cast<int>(characters.size()), glyphs.data(),
                           static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                           cairo_text_cluster_flags_t{});
}

std::string number(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// Sets the attribute `name` of the SVG's root element to `value`, in place
// of what cairo wrote there.
void setRootAttribute(std::string& svg, std::string_view name, const std::string& value) {
    const std::size_t root = svg.find("<svg");
    const std::size_t end = svg.find('>', root);
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = svg.find(key, root);
    if (root == std::string::npos || at == std::string::npos || at > end) return;
    const std::size_t start = at + key.size();
    svg.replace(start, svg.find('"', start) - start, value);
}

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
}

// cairo draws text in SVG as shapes, which no reader finds: the texts go in
// as text elements of their own, transparent, each stretched over its cells.
std::string svgTexts(const BodeplotVectorPicture& picture) {
    const std::vector<CellText> texts = cellTexts(picture.characters, picture.textRows, picture.textColumns);
    if (texts.empty()) return {};
    std::string out =
        "<g fill-opacity=\"0\" font-family=\"monospace\" font-size=\"" + number(cellHeight(picture)) + "\">\n";
    for (const CellText& text : texts) {
        out += "<text x=\"" + number(text.column * cellWidth(picture)) + "\" y=\"" +
               number((text.row + ascentPerEm) * cellHeight(picture)) + "\" textLength=\"" +
               number(static_cast<double>(text.text.size()) * cellWidth(picture)) +
               "\" lengthAdjust=\"spacingAndGlyphs\">";
        appendEscaped(out, text.text);
        out += "</text>\n";
    }
    return out + "</g>\n";
}

bool finished(cairo_t* cr, cairo_surface_t* surface, std::string& whyNot) {
    cairo_status_t status = cairo_status(cr);
    if (status == CAIRO_STATUS_SUCCESS) {
        cairo_surface_finish(surface);
        status = cairo_surface_status(surface);
    }
    if (status == CAIRO_STATUS_SUCCESS) return true;
    whyNot = cairo_status_to_string(status);
    return false;
}

bool drawPdf(const BodeplotVectorPicture& picture, std::vector<unsigned char>& bytes, std::string& whyNot) {
    const double unit = pointsPerUnit * picture.scale;
    CairoPointer<cairo_surface_t> surface(cairo_pdf_surface_create_for_stream(
        appendBytes, &bytes, picture.width * picture.pixelWidth * unit, picture.height * picture.pixelHeight * unit));
    // No time of making: the same plot gives the same bytes, as its PNG does.
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, nullptr);
    CairoPointer<cairo_t> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), unit, unit);
    drawPixels(cr.get(), picture);
    showTextsInPdf(cr.get(), picture);
    return finished(cr.get(), surface.get(), whyNot);
}

bool drawSvg(const BodeplotVectorPicture& picture, std::vector<unsigned char>& bytes, std::string& whyNot) {
    std::vector<unsigned char> drawn;
    {
        // In units, so that every coordinate is a whole number: the page's
        // physical size goes into the root element's width and height.
        CairoPointer<cairo_surface_t> surface(cairo_svg_surface_create_for_stream(
            appendBytes, &drawn, picture.width * picture.pixelWidth, picture.height * picture.pixelHeight));
        cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_USER);
        CairoPointer<cairo_t> cr(cairo_create(surface.get()));
        drawPixels(cr.get(), picture);
        if (!finished(cr.get(), surface.get(), whyNot)) return false;
    }
    std::string svg(drawn.begin(), drawn.end());
    const double unit = pointsPerUnit * picture.scale;
    setRootAttribute(svg, "width", number(picture.width * picture.pixelWidth * unit) + "pt");
    setRootAttribute(svg, "height", number(picture.height * picture.pixelHeight * unit) + "pt");
    // cairo numbers its surfaces across the process, and names the page's
    // group by its number: named for what it is, a plot's SVG is the same
    // bytes in a batch as alone.
    const std::string group = "<g id=\"";
    const std::size_t page = svg.find(group + "surface");
    if (page != std::string::npos) {
        const std::size_t name = page + group.size();
        svg.replace(name, svg.find('"', name) - name, "plot");
    }
    const std::size_t end = svg.rfind("</svg>");
    if (end == std::string::npos) {
        whyNot = "cairo wrote no whole SVG document";
        return false;
    }
    svg.insert(end, svgTexts(picture));
    bytes.assign(svg.begin(), svg.end());
    return true;
}

}  // namespace

std::vector<LitBox> litBoxes(const std::uint8_t* bits, int width, int height, int rowBytes) {
    const auto lit = [&](int x, int y) { return (bits[y * rowBytes + x / 8] & (0x80u >> (x % 8))) != 0; };
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto coveredAt = [&](int x, int y) -> std::uint8_t& {
        return covered[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    std::vector<LitBox> boxes;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            if (x % 8 == 0 && row[x / 8] == 0) {
                x += 7;
                continue;
            }
            if (!lit(x, y) || coveredAt(x, y) != 0) continue;
            int right = x + 1;
            while (right < width && lit(right, y)) ++right;
            int bottom = y + 1;
            for (; bottom < height; ++bottom) {
                int k = x;
                while (k < right && lit(k, bottom)) ++k;
                if (k < right) break;
            }
            for (int v = y; v < bottom; ++v) std::fill(&coveredAt(x, v), &coveredAt(x, v) + (right - x), 1);
            boxes.push_back({x, y, right - x, bottom - y});
        }
    }
    return boxes;
}

std::vector<CellText> cellTexts(const char* characters, int rows, int columns) {
    std::vector<CellText> texts;
    if (characters == nullptr) return texts;
    for (int row = 0; row < rows; ++row) {
        const char* line = characters + static_cast<std::ptrdiff_t>(row) * columns;
        const auto blank = [&](int column) {
            return column >= columns || !legible(line[column]) || line[column] == ' ';
        };
        for (int column = 0; column < columns;) {
            if (blank(column)) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < columns && legible(line[end]) && (line[end] != ' ' || !blank(end + 1))) ++end;
            texts.push_back({row, column, std::string(line + column, line + end)});
            column = end;
        }
    }
    return texts;
}

bool drawVector(const BodeplotVectorPicture& picture, std::vector<unsigned char>& bytes, std::string& whyNot) {
    bytes.clear();
    if (picture.format == bodeplotPdf) return drawPdf(picture, bytes, whyNot);
    if (picture.format == bodeplotSvg) return drawSvg(picture, bytes, whyNot);
    whyNot = "no such picture format";
    return false;
}

}  // namespace bodeplot
