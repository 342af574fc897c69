#include "platform/terminal/terminal_legibility.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/terminal/terminal_image.h"
#include "screen/font8x8.h"
#include "screen/graphics_screen.h"

namespace bodeplot {
namespace {

const std::string everyGlyph = [] {
    std::string glyphs;
    for (char c = '!'; c <= '~'; ++c) glyphs += c;
    return glyphs;
}();

// How each glyph looks in a picture `width` x 400 drawn by the terminal's
// picture path, at each cell width the picture gives: (width, glyph) to its
// pixels, row by row (each raster row once).
std::map<std::pair<int, char>, std::vector<bool>> shownGlyphs(int width) {
    std::map<std::pair<int, char>, std::vector<bool>> shown;
    for (std::size_t batch = 0; batch < everyGlyph.size(); batch += 25) {
        // One glyph a text row, in every cell of it.
        std::array<std::uint8_t, rasterRowBytes * rasterHeight> raster{};
        for (std::size_t row = 0; row < 25 && batch + row < everyGlyph.size(); ++row) {
            const Glyph& glyph = glyphFor(static_cast<unsigned char>(everyGlyph[batch + row]));
            for (int y = 0; y < 8; ++y) {
                for (int column = 0; column < 80; ++column) {
                    raster[(row * 8 + static_cast<std::size_t>(y)) * rasterRowBytes +
                           static_cast<std::size_t>(column)] = glyph[static_cast<std::size_t>(y)];
                }
            }
        }
        const OneBitImage picture = pictureImage(raster.data(), ImageLayout{0, 0, width, 400, 0, 0, width, 400});
        for (std::size_t row = 0; row < 25 && batch + row < everyGlyph.size(); ++row) {
            for (int column = 0; column < 80; ++column) {
                const int first = column * width / 80, end = (column + 1) * width / 80;
                std::vector<bool> pixels;
                for (int y = 0; y < 8; ++y) {
                    for (int x = first; x < end; ++x)
                        pixels.push_back(picture.at(x, (static_cast<int>(row) * 8 + y) * 2));
                }
                shown.emplace(std::pair{end - first, everyGlyph[batch + row]}, pixels);
            }
        }
    }
    return shown;
}

// The pairs of glyphs that look the same in a picture `width` wide.
std::vector<std::string> sameLooking(int width, const std::string& among) {
    const auto shown = shownGlyphs(width);
    std::vector<std::string> pairs;
    for (const auto& [key, pixels] : shown) {
        for (const char other : everyGlyph) {
            if (other <= key.second && among.find(other) != std::string::npos) continue;
            if (among.find(key.second) == std::string::npos && among.find(other) == std::string::npos) continue;
            const auto it = shown.find({key.first, other});
            if (other != key.second && it != shown.end() && it->second == pixels) {
                pairs.push_back(std::string{key.second, other} + " at " + std::to_string(key.first));
            }
        }
    }
    return pairs;
}

// Every pair of glyphs looks different, in the picture the terminal draws,
// at the smallest width the screen's characters allow; one pixel narrower,
// some pair looks the same: the threshold is the font's.
TEST(TerminalLegibilityTest, TheSmallestPictureKeepsEveryPairOfGlyphsApart) {
    struct Case {
        std::string glyphs;
        int smallest;
    };
    const Case cases[] = {
        {everyGlyph, 480},      // the text screen, where anything may be typed
        {"-.0123456789", 480},  // the plot's numbers
    };
    for (const Case& c : cases) {
        int smallest = 640;
        while (smallest > 320 && glyphsStayApart(c.glyphs, smallest - 1, 400)) --smallest;
        EXPECT_EQ(smallest, c.smallest) << c.glyphs;
        EXPECT_TRUE(sameLooking(smallest, c.glyphs).empty()) << c.glyphs << ": " << sameLooking(smallest, c.glyphs)[0];
        const std::vector<std::string> merged = sameLooking(smallest - 1, c.glyphs);
        EXPECT_FALSE(merged.empty()) << c.glyphs;
        if (!merged.empty())
            std::printf("%s: apart from %d px; at %d, %s\n", c.glyphs.c_str(), smallest, smallest - 1,
                        merged[0].c_str());
    }
    // Whole cells and more: nothing merges; below 4 pixels a cell, never.
    EXPECT_TRUE(glyphsStayApart(everyGlyph, 640, 200));
    EXPECT_TRUE(glyphsStayApart(everyGlyph, 1280, 800));
    EXPECT_FALSE(glyphsStayApart("0", 319, 400));
    // Lower than the screen's 200 rows, rows merge too.
    EXPECT_TRUE(glyphsStayApart(everyGlyph, 640, 150));
    EXPECT_FALSE(glyphsStayApart(everyGlyph, 640, 149));
}

TEST(TerminalLegibilityTest, TheGlyphsUsedAreThePrintableOnes) {
    std::array<char, 80 * 25> characters{};
    const std::string text = "-180 100000 Hz\x01\x7f Q";
    for (std::size_t i = 0; i < text.size(); ++i) characters[i + 100] = text[i];
    EXPECT_EQ(usedGlyphs(characters.data()), "-018HQz");
}

}  // namespace
}  // namespace bodeplot
