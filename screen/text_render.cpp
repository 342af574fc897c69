#include "screen/text_render.h"

#include <cstring>

#include "screen/graphics_screen.h"

namespace bodeplot {

void renderTextScreen(const TextScreen& text, std::uint8_t* bits) {
    GraphicsScreen cells;
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) putCell(cells, row, column, cellAt(text, row, column));
    }
    std::memcpy(bits, cells.bits.data(), cells.bits.size());
}

std::string textDump(const TextScreen& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(screenRows * (screenColumns + 1) + 16));
    for (const auto& row : text.cells) {
        // A control character in a cell (a glyph on the screen) would break
        // the dump's rows: it shows as "?".
        for (const char c : row) out += static_cast<unsigned char>(c) < 32 || c == 127 ? '?' : c;
        out += '\n';
    }
    out += "cursor " + std::to_string(text.cursor.row) + " " + std::to_string(text.cursor.column) + "\n";
    return out;
}

}  // namespace bodeplot
