// The example file's whole picture: drawn here from its plot coordinates and
// compared with the checked-in PNG, and taken from a headless run of the
// program and compared with the same PNG.
//
// BODEPLOT_WRITE_REFERENCE=1 rewrites tests/data/example.png from the
// drawing instead of comparing with it; look at the result before checking
// it in.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "picture_checks.h"
#include "platform/c_file.h"
#include "platform/headless/headless_display.h"
#include "platform/png_file.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "plotter/picture_run.h"

namespace bodeplot {
namespace {

namespace fs = std::filesystem;
using testkit::cellsShow;
using testkit::exampleDrawn;

const fs::path referencePng = fs::path(BODEPLOT_SOURCE_DIR) / "tests" / "data" / "example.png";
const fs::path exampleFile = fs::path(BODEPLOT_SOURCE_DIR) / "examples" / "example.dat";

// A 640 x 200 one-bit PNG as a graphics screen's raster, or nothing when the
// file is missing or has another shape.
std::optional<GraphicsScreen> readPicture(const fs::path& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return std::nullopt;
    }
    GraphicsScreen picture;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    const bool shape = png_get_image_width(png, info) == rasterWidth &&
                       png_get_image_height(png, info) == rasterHeight && png_get_bit_depth(png, info) == 1 &&
                       png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (shape) {
        for (int y = 0; y < rasterHeight; ++y) {
            png_read_row(png, picture.bits.data() + static_cast<std::ptrdiff_t>(y) * rasterRowBytes, nullptr);
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!shape) return std::nullopt;
    return picture;
}

int differingPixels(const GraphicsScreen& a, const GraphicsScreen& b) {
    int count = 0;
    for (int y = 0; y < rasterHeight; ++y) {
        for (int x = 0; x < rasterWidth; ++x) count += pixelAt(a, x, y) != pixelAt(b, x, y);
    }
    return count;
}

// The example's picture at the points that tell it apart: frame, ticks,
// labels and the curves' ends.
void expectExampleLandmarks(const GraphicsScreen& g) {
    EXPECT_TRUE(cellsShow(g, 25, 4, " 10 "));
    EXPECT_TRUE(cellsShow(g, 25, 70, " 10000 "));
    EXPECT_TRUE(cellsShow(g, 2, 1, " 0 "));
    EXPECT_TRUE(cellsShow(g, 24, 1, "-40 "));
    EXPECT_TRUE(cellsShow(g, 1, 15, "Amplitude (Solid) & Phase (Dashed) vs Frequency"));
    EXPECT_TRUE(cellsShow(g, 23, 30, "Press Q/ q to exit"));
    for (const auto& [x, y] : {std::pair{48, 8}, {588, 8}, {48, 186}, {588, 186}, {55, 61}, {581, 150}, {534, 182}}) {
        EXPECT_TRUE(pixelAt(g, x, y)) << "frame " << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{228, 21}, {408, 97}, {138, 15}, {56, 100}, {239, 121}, {579, 163}}) {
        EXPECT_TRUE(pixelAt(g, x, y)) << "curve " << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{228, 119}, {408, 142}, {52, 99}, {138, 14}}) {
        EXPECT_FALSE(pixelAt(g, x, y)) << "dark " << x << "," << y;
    }
}

TEST(PictureTest, TheExampleDrawsTheReferencePicture) {
    const GraphicsScreen drawn = exampleDrawn();
    expectExampleLandmarks(drawn);
    if (std::getenv("BODEPLOT_WRITE_REFERENCE") != nullptr) {
        std::string error;
        ASSERT_TRUE(writeOneBitPng(referencePng.string(), drawn.bits.data(), rasterWidth, rasterHeight, rasterRowBytes,
                                   Rgb{255, 255, 255}, error))
            << error;
        GTEST_SKIP() << "wrote " << referencePng;
    }
    const std::optional<GraphicsScreen> reference = readPicture(referencePng);
    ASSERT_TRUE(reference.has_value()) << "cannot read " << referencePng;
    EXPECT_EQ(differingPixels(drawn, *reference), 0);
}

// What an export encodes: the run's picture of the example, handed out.
TEST(PictureTest, ThePlotsPictureOfTheExampleIsTheReferencePicture) {
    PictureRun drawing;
    ASSERT_EQ(drawPlotPicture(drawing, NamedDataFile{exampleFile.string(), STDIN_FILENO}), "");
    const PlotPicture picture = finishedPicture(drawing);
    EXPECT_EQ(picture.width, rasterWidth);
    EXPECT_EQ(picture.height, rasterHeight);
    EXPECT_EQ(picture.rowBytes, rasterRowBytes);
    const std::optional<GraphicsScreen> reference = readPicture(referencePng);
    ASSERT_TRUE(reference.has_value()) << "cannot read " << referencePng;
    GraphicsScreen drawn;
    std::copy_n(picture.bits, drawn.bits.size(), drawn.bits.begin());
    EXPECT_EQ(differingPixels(drawn, *reference), 0);
}

TEST(PictureTest, AHeadlessRunOfTheExampleShowsTheReferencePicture) {
    ASSERT_TRUE(fs::exists(exampleFile)) << exampleFile;
    const fs::path out = fs::temp_directory_path() / ("bodeplot-picture-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const fs::path screenshot = out / "example.png";
    // The name is typed at the prompt as a path relative to the source tree.
    const std::string command = "cd '" + std::string(BODEPLOT_SOURCE_DIR) + "' && '" + BODEPLOT_EXE +
                                "' --display=headless --keys='examples/example.dat\\r' --screenshot='" +
                                screenshot.string() + "' --text-dump='" + (out / "example.txt").string() + "'";
    const int status = std::system(command.c_str());
    const std::optional<GraphicsScreen> shot = readPicture(screenshot);
    fs::remove_all(out);
    ASSERT_EQ(status, 0) << command;
    ASSERT_TRUE(shot.has_value()) << "no screenshot from " << command;
    const std::optional<GraphicsScreen> reference = readPicture(referencePng);
    ASSERT_TRUE(reference.has_value()) << "cannot read " << referencePng;
    EXPECT_EQ(differingPixels(*shot, *reference), 0);
    expectExampleLandmarks(*shot);
}

}  // namespace
}  // namespace bodeplot
