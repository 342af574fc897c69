#include "platform/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_image.h"
#include "screen/graphics_screen.h"

namespace bodeplot {
namespace {

// An environment as a null-terminated list of "NAME=value" strings.
struct Environment {
    explicit Environment(std::vector<std::string> entries) : strings(std::move(entries)) {
        for (std::string& s : strings) pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
    char** get() { return pointers.data(); }
    std::vector<std::string> strings;
    std::vector<char*> pointers;
};

TEST(TerminalPictureTest, ModeFromTheEnvironment) {
    struct Case {
        std::vector<std::string> environment;
        PictureMode mode;
    };
    const std::vector<Case> cases = {
        {{"TERM=xterm-kitty"}, PictureMode::kitty},
        {{"TERM=mlterm"}, PictureMode::sixels},
        {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, PictureMode::iterm2},
        {{"TERM=xterm-256color"}, PictureMode::symbols},
        {{"TERM=linux"}, PictureMode::symbols},
        {{}, PictureMode::symbols},
        // Inside tmux or screen images are unreliable, whatever the outer terminal.
        {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, PictureMode::symbols},
        {{"TERM=screen", "TERM_PROGRAM=iTerm.app"}, PictureMode::symbols},
        {{"TERM=tmux-256color", "TERM_PROGRAM=iTerm.app"}, PictureMode::symbols},
    };
    for (const Case& c : cases) {
        Environment env(c.environment);
        EXPECT_EQ(pictureModeFor(env.get()), c.mode) << testing::PrintToString(c.environment);
        EXPECT_EQ(TerminalPicture(env.get(), true).mode(), c.mode) << testing::PrintToString(c.environment);
    }
}

TEST(TerminalPictureTest, FitKeepsTheScreensProportions) {
    struct Case {
        int columns, rows, cellWidth, cellHeight;
        int fittedColumns, fittedRows;
    };
    const Case cases[] = {
        {80, 25, 1, 2, 80, 25},      // the classic terminal holds it exactly
        {80, 24, 10, 20, 77, 24},    // one row short: narrower
        {200, 60, 10, 20, 192, 60},  // height limits
        {60, 20, 8, 16, 60, 19},     // width limits
        {10, 100, 1, 2, 10, 3},
        {0, 25, 1, 2, 0, 0},
        {80, 0, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        const PictureArea area = fitPicture(c.columns, c.rows, c.cellWidth, c.cellHeight);
        EXPECT_EQ(area.columns, c.fittedColumns) << c.columns << "x" << c.rows;
        EXPECT_EQ(area.rows, c.fittedRows) << c.columns << "x" << c.rows;
    }
}

// The lines of symbol output, as code points.
std::vector<std::u32string> symbolLines(const std::string& text) {
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        lines.back() += code;
        i += static_cast<std::size_t>(length);
    }
    return lines;
}

bool blank(const std::u32string& line) { return line.find_first_not_of(U' ') == std::u32string::npos; }

TEST(TerminalPictureTest, SymbolsFillTheAreaAndKeepThinLines) {
    GraphicsScreen g;
    for (int x = 0; x < rasterWidth; ++x) setPixel(g, x, 100, true);   // a line across, cell row 13
    for (int y = 0; y < rasterHeight; ++y) setPixel(g, 589, y, true);  // a line down, off every cell's centre
    Environment env({"TERM=screen"});
    const TerminalPicture picture(env.get(), true);
    for (const PictureArea area : {PictureArea{80, 25}, PictureArea{60, 19}, PictureArea{192, 60}}) {
        const std::string out = picture.convert(g.bits.data(), area);
        EXPECT_EQ(out.find('\x1b'), std::string::npos) << "symbols need no escape sequences";
        const std::vector<std::u32string> lines = symbolLines(out);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(area.rows)) << area.columns;
        const int across = (100 * area.rows) / rasterHeight;
        const int down = (589 * area.columns) / rasterWidth;
        for (int row = 0; row < area.rows; ++row) {
            const std::u32string& line = lines[static_cast<std::size_t>(row)];
            ASSERT_EQ(line.size(), static_cast<std::size_t>(area.columns)) << "row " << row;
            // The vertical line shows on every row, near its column.
            EXPECT_FALSE(blank(line.substr(static_cast<std::size_t>(down - 1), 3)))
                << area.columns << "x" << area.rows << " row " << row;
            if (row < across - 1 || row > across + 1) {
                std::u32string rest = line;
                rest.replace(static_cast<std::size_t>(down - 1), 3, U"   ");
                EXPECT_TRUE(blank(rest)) << area.columns << "x" << area.rows << " row " << row;
            }
        }
        // The horizontal line shows all the way across.
        std::size_t lit = 0;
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
    EXPECT_NE(out.find_first_not_of(" \n"), std::string::npos);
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
        EXPECT_EQ(out.substr(0, 3).find(c.begins), 0u) << c.term;
        EXPECT_EQ(out.substr(out.size() - 2), "\x1b\\") << c.term;
    }
}

}  // namespace
}  // namespace bodeplot
