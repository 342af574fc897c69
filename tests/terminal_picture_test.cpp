/*
 * Draws known pixels and printed characters on a GraphicsScreen, has TerminalPicture turn them
 * into terminal output, and checks what that output shows. Symbol output comes by two routes:
 * convert takes a plain area, while convertLaidOut takes a layout made by layoutSymbols from the
 * same pixels and characters. The text is then cut into lines, mostly through symbolLines, so that
 * one array element is one terminal cell and can be compared with positions worked out from the
 * screen. Image output is checked only by the escape sequences it begins and ends with.
 */
#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_image.h"
#include "screen/graphics_screen.h"
#include "test_files.h"
#include "tests/picture_checks.h"

namespace bodeplot {
namespace {

using testkit::Environment;

// The lines of symbol output, as code points.
std::vector<std::u32string> symbolLines(const std::string& text) {
    // Starting with one empty line means that n newlines give n + 1 lines. The tests that compare
    // the count with the area's rows therefore also require that no newline follows the last row.
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The lead byte alone gives the length, and the bytes after it are taken as they come, so
        // the text must be whole UTF-8.
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // The bytes E2 96 88 start as 0x2, become 0x96 and end as U+2588.
        char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        lines.back() += code;
        i += static_cast<std::size_t>(length);
    }
    return lines;
}

// An empty line counts as blank too, so callers check the line's length separately.
bool blank(const std::u32string& line) { return line.find_first_not_of(U' ') == std::u32string::npos; }

TEST(TerminalPictureTest, SymbolsFillTheAreaAndKeepThinLines) {
    GraphicsScreen g;
    for (int x = 0; x < rasterWidth; ++x) setPixel(g, x, 100, true);   // a line across, cell row 13
    for (int y = 0; y < rasterHeight; ++y) setPixel(g, 589, y, true);  // a line down, off every cell's centre
    Environment env({"TERM=screen"});
    const TerminalPicture picture(env.get(), true);
    // At 80 x 25 a cell is exactly 8 x 8 pixels; the other two areas give cells that are not a
    // whole number of pixels, larger and smaller, where a thin line could fall between samples.
    for (const PictureArea area : {PictureArea{80, 25}, PictureArea{60, 19}, PictureArea{192, 60}}) {
        const std::string out = picture.convert(g.bits.data(), area);
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "symbols need no escape sequences";
        const std::vector<std::u32string> lines = symbolLines(out);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(area.rows)) << area.columns;
        // The cell, from 0, that holds each line: at 80 x 25 row 12 and column 73, at 60 x 19 row
        // 9 and column 55, at 192 x 60 row 30 and column 176.
        const int across = (100 * area.rows) / rasterHeight;
        const int down = (589 * area.columns) / rasterWidth;
        for (int row = 0; row < area.rows; ++row) {
            const std::u32string& line = lines[static_cast<std::size_t>(row)];
            // Lengths are in code points, so this holds only if each cell is one symbol. It must
            // stop the test, because the substr and the indexing below rely on full rows.
            ASSERT_EQ(line.size(), static_cast<std::size_t>(area.columns)) << "row " << row;
            // The vertical line shows on every row, near its column.
            EXPECT_FALSE(blank(line.substr(static_cast<std::size_t>(down - 1), 3)))
                << area.columns << "x" << area.rows << " row " << row;
            // The line across may land one row off, so the rows next to it are left out.
            // Elsewhere, once the three columns around the line down are blanked, nothing may
            // remain: no stray symbols.
            if (row < across - 1 || row > across + 1) {
                std::u32string rest = line;
                rest.replace(static_cast<std::size_t>(down - 1), 3, U"   ");
                EXPECT_TRUE(blank(rest)) << area.columns << "x" << area.rows << " row " << row;
            }
        }
        // The horizontal line shows all the way across.
        std::size_t lit = 0;
        // A column counts once however many of the rows around the line are lit in it, so the
        // total reaches the area's width only if the line has no gap. The clamps keep the row
        // index within the lines.
        for (int column = 0; column < area.columns; ++column) {
            bool any = false;
            for (int row = std::max(across - 1, 0); row <= std::min(across + 1, area.rows - 1); ++row) {
                any = any || lines[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != U' ';
            }
            if (any) ++lit;
        }
        EXPECT_EQ(lit, static_cast<std::size_t>(area.columns)) << area.columns << "x" << area.rows;
    }
}

TEST(TerminalPictureTest, AsciiSymbolsWithoutUtf8) {
    GraphicsScreen g;
    for (int x = 0; x < rasterWidth; ++x) setPixel(g, x, 100, true);
    Environment env({"TERM=linux"});
    const std::string out = TerminalPicture(env.get(), false).convert(g.bits.data(), {80, 25});
    for (char c : out) EXPECT_LT(static_cast<unsigned char>(c), 128u);
    // Output of nothing but spaces would pass the check above, so something must be drawn as well.
    EXPECT_NE(out.find_first_not_of(" \n"), std::string::npos);
}

// Texts as the frame prints them: every caption reads as text at every
// scale, side by side in its row or one above the other in its column, a
// letter with a curve over it too; on 24 rows two rows without text share
// one terminal row.
TEST(TerminalPictureTest, TextsReadAsTextAtEveryScale) {
    GraphicsScreen g;
    setGraphicsMode(g);
    // Rows and columns count from 1, as putCell takes them, one character to a cell.
    const auto print = [&](int row, int column, std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) putCell(g, row, column + static_cast<int>(i), text[i]);
    };
    print(1, 15, "Amplitude (Solid) & Phase (Dashed) vs Frequency");
    print(23, 30, "Press Q/ q to exit");
    print(24, 76, "-180");
    print(25, 30, "Frequency");
    print(25, 70, " 10000 ");
    // Indexing the literal by row puts one letter in each row: M in row 7, A in 8, G in 9.
    for (int row = 7; row <= 9; ++row) putCell(g, row, 3, "MAG"[row - 7]);
    for (int row = 18; row <= 20; ++row) putCell(g, row, 3, "dB."[row - 18]);
    // With this column filled, rows 21 and 22 are the only neighbours without text, which fixes
    // the pair that has to share a terminal row when there are 24.
    for (int row = 2; row <= 20; ++row) putCell(g, row, 40, 'x');               // text on every row but 21 and 22
    // The curve drops one pixel every seven columns, from 176 to 183, so it crosses the full
    // height of row 23 under the seven letters.
    for (int x = 232; x < 288; ++x) setPixel(g, x, 176 + (x - 232) / 7, true);  // a curve over "Press Q"
    for (int x = 0; x < rasterWidth; ++x) setPixel(g, x, 170, true);            // and one in row 22
    Environment env({"TERM=screen"});
    const TerminalPicture picture(env.get(), true);
    for (const auto& [columns, rows] :
         {std::pair{80, 24}, std::pair{100, 30}, std::pair{200, 50}, std::pair{250, 80}}) {
        const SymbolLayout layout = layoutSymbols(columns, rows, 10, 20, g.bits.data(), g.characters.data());
        const std::vector<std::u32string> lines =
            symbolLines(picture.convertLaidOut(g.bits.data(), layout, g.characters.data()));
        const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(layout.area.rows)) << size;
        if (rows == 24) {
            // A shared pair is named by its upper row, counted from 1.
            EXPECT_EQ(layout.mergedRows[0], 21);
        }
        // Gives the first line that holds the text, counted from 0, or -1, so a result of at least
        // 0 means the text was found whole within one line.
        const auto lineWith = [&](std::u32string_view text) {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lines[i].find(text) != std::u32string::npos) return static_cast<int>(i);
            }
            return -1;
        };
        for (std::u32string_view text : {std::u32string_view(U"Amplitude (Solid) & Phase (Dashed) vs Frequency"),
                                         std::u32string_view(U"Press Q/ q to exit"), std::u32string_view(U"-180"),
                                         std::u32string_view(U"Frequency "), std::u32string_view(U"10000")}) {
            EXPECT_GE(lineWith(text), 0) << size << ": " << std::string(text.begin(), text.end());
        }
        EXPECT_LT(lineWith(U"Press Q/ q to exit"), lineWith(U"-180")) << size;
        // Down the captions' column, left of every other text.
        for (std::u32string_view down : {std::u32string_view(U"MAG"), std::u32string_view(U"dB.")}) {
            // Only a letter within the first ten screen columns counts, which keeps out the same
            // letter in the title, such as the d of Amplitude. A line without the letter gives
            // npos, the largest size_t, and so fails the bound too.
            int first = -1;
            std::size_t column = 0;
            for (std::size_t i = 0; i < lines.size() && first < 0; ++i) {
                column = lines[i].find(down[0]);
                if (column < static_cast<std::size_t>(10 * layout.scale + layout.column)) first = static_cast<int>(i);
            }
            ASSERT_GE(first, 0) << size;
            // The letters must stand in directly following lines at every scale; spread out with
            // the scaled rows they would no longer read as a word.
            for (std::size_t i = 1; i < down.size(); ++i) {
                EXPECT_EQ(lines[static_cast<std::size_t>(first) + i][column], down[i]) << size << " row " << first + i;
            }
        }
        // The curve in row 22 still shows: there, and on 24 rows in the row it shares.
        const int curveRow = layout.row == 0 && rows == 24 ? 20 : 21 * layout.scale;
        EXPECT_FALSE(blank(lines[static_cast<std::size_t>(curveRow)])) << size;
    }
}

// The texts of a plot's frame at sizes where the screen is squeezed: every
// number the symbols show is one the screen prints, and every caption is
// whole or gone, in UTF-8 and in ASCII symbols alike. Where there is room
// (80 x 23, 80 x 22, 60 x 20) every number shows.
TEST(TerminalPictureTest, EveryTextWholeOrLeftOutAtEverySize) {
    struct Plot {
        AxisLabels labels;
        std::vector<std::string> numbers;  // as the screen prints them
    };
    const Plot plots[] = {
        {{10, 10000, 0, -40}, {"10", "10000", "0", "-40", "+180", "-180"}},
        {{10, 100000, 6.2612f, -79.999f}, {"10", "100000", "6.2612", "-79.999", "+180", "-180"}},
    };
    const std::string title = "Amplitude (Solid) & Phase (Dashed) vs Frequency";
    for (const Plot& plot : plots) {
        testkit::PlotConsole run;
        drawFrame(run.console, plotRectangle, plot.labels);
        const GraphicsScreen& g = run.console.graphics;
        for (const bool utf8 : {true, false}) {
            Environment env({"TERM=screen"});
            const TerminalPicture picture(env.get(), utf8);
            for (const auto& [columns, rows] :
                 {std::pair{80, 23}, std::pair{80, 22}, std::pair{60, 20}, std::pair{71, 22}, std::pair{79, 24},
                  std::pair{50, 16}, std::pair{40, 12}, std::pair{30, 10}, std::pair{160, 20}}) {
                const std::string size = std::to_string(columns) + "x" + std::to_string(rows) + (utf8 ? "" : " ASCII");
                const SymbolLayout layout = layoutSymbols(columns, rows, 10, 20, g.bits.data(), g.characters.data());
                const std::string out = picture.convertLaidOut(g.bits.data(), layout, g.characters.data());
                // A set, since a number may show more than once; its size is then the count of
                // different numbers shown.
                std::set<std::string> shown;
                int titles = 0;
                for (const std::u32string& line : symbolLines(out)) {
                    std::string ascii;
                    // Anything outside ASCII becomes '#', which neither pattern below can take for
                    // part of a number or a word.
                    for (const char32_t c : line) ascii += c < 128 ? static_cast<char>(c) : '#';
                    // Signs and dots touching a digit are taken along, so a symbol run into a
                    // number fails the lookup, as does a cut one: 1000 out of 10000 is not in the
                    // list.
                    const std::regex number("[-+.0-9]*[0-9][-+.0-9]*");
                    for (auto it = std::sregex_iterator(ascii.begin(), ascii.end(), number);
                         it != std::sregex_iterator(); ++it) {
                        const std::string found = it->str();
                        shown.insert(found);
                        EXPECT_NE(std::find(plot.numbers.begin(), plot.numbers.end(), found), plot.numbers.end())
                            << size << ": " << found << " is not on the screen, in '" << ascii << "'";
                    }
                    // The first letters of a caption are enough to demand a whole one. Frequency
                    // standing alone must have no letter on either side.
                    if (ascii.find("Amp") != std::string::npos || ascii.find("Freq") != std::string::npos ||
                        ascii.find("Press") != std::string::npos) {
                        const bool whole = ascii.find(title) != std::string::npos ||
                                           ascii.find("Press Q/ q to exit") != std::string::npos ||
                                           std::regex_search(ascii, std::regex("(^|[^A-Za-z])Frequency([^A-Za-z]|$)"));
                        EXPECT_TRUE(whole) << size << ": '" << ascii << "'";
                    }
                    titles += ascii.find(title) != std::string::npos ? 1 : 0;
                }
                // Of the sizes above, 50 x 16, 40 x 12 and 30 x 10 are exempt: there texts may be
                // left out, but still not cut.
                if (columns >= 60 && rows >= 20) {
                    EXPECT_EQ(shown.size(), plot.numbers.size()) << size << ": a number left out with room for it";
                    EXPECT_EQ(titles, 1) << size;
                }
            }
        }
    }
}

TEST(TerminalPictureTest, ImagesAreTheTerminalsImageSequences) {
    GraphicsScreen g;
    setPixel(g, 10, 10, true);
    struct Case {
        const char* term;
        const char* begins;
    };
    for (const Case c : {Case{"TERM=mlterm", "\x1bP"}, Case{"TERM=xterm-kitty", "\x1b_G"}}) {
        Environment env({c.term});
        const OneBitImage image = pictureImage(g.bits.data(), layoutImage(40, 12, 16, 34, 0, 0, 6));
        const std::string out = TerminalPicture(env.get(), true).image(image);
        // Three bytes are enough to hold either beginning, and finding it at 0 means that nothing
        // is written before the image.
        EXPECT_EQ(out.substr(0, 3).find(c.begins), 0u) << c.term;
        EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\") << c.term;
    }
}

TEST(TerminalPictureTest, SymbolsShowPrintedCharactersAsThemselves) {
    GraphicsScreen g;
    setGraphicsMode(g);
    const std::string text = "Press Q/ q";
    for (std::size_t i = 0; i < text.size(); ++i) putCell(g, 23, 30 + static_cast<int>(i), text[i]);
    putCell(g, 5, 5, 'X');
    // Column 5 covers pixels 32 to 39, so the line at 36 runs through the X.
    for (int y = 0; y < rasterHeight; ++y) setPixel(g, 36, y, true);  // a line through the X's cell
    std::string term = "TERM=screen";
    // The environment is an array of writable strings closed by a null pointer, so term has to be
    // a named string that outlives it.
    char* env[] = {term.data(), nullptr};
    const TerminalPicture picture(env, true);
    const std::string out = picture.convert(g.bits.data(), {80, 25}, g.characters.data());
    std::vector<std::string> lines;
    // With no newline left, min turns npos into the size, so the last line is still taken, and at
    // then passes the end and stops the loop.
    for (std::size_t at = 0; at <= out.size();) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_NE(lines[22].find("Press Q/ q"), std::string::npos) << lines[22];
    // Here convert gives up the letter for the line, whereas convertLaidOut above keeps its text
    // under a curve.
    EXPECT_EQ(lines[4].find('X'), std::string::npos) << "the line went through it: symbols";
}

}  // namespace
}  // namespace bodeplot
