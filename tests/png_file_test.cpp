// The PNG writer: the pixels that come back out of an encoded picture at
// each scale, and the failures of a full device and of a path that cannot
// be written.
#include "platform/png_file.h"

#include <png.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/whole_file.h"
#include "screen/graphics_screen.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::TempDir;

// Sixteen pixels at one bit each fill the two bytes of a row, so no spare bits are left at its
// end.
constexpr int width = 16, height = 3, rowBytes = 2;
// A small picture: a diagonal and a full row.
const std::uint8_t bits[rowBytes * height] = {0x80, 0x01, 0xff, 0xff, 0x20, 0x04};

// Row y is reached by moving the pointer two bytes a row, so the call itself reads row 0.
bool bitAt(int x, int y) { return rasterPixel(bits + y * rowBytes, x, 0); }

// The picture decoded to one byte a pixel, and its size.
std::vector<std::uint8_t> decode(const std::vector<unsigned char>& png, png_uint_32& w, png_uint_32& h) {
    png_image image{};
    // libpng checks the version when the read begins, so it has to be set first.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    // Set after the header is read and before PNG_IMAGE_SIZE, which works out the buffer from the
    // format: one gray byte a pixel.
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 packs the rows without gaps, so pixel x, y is at y * w + x.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) << image.message;
    w = image.width;
    h = image.height;
    return pixels;
}

TEST(PngFileTest, EveryPixelIsDrawnScaleWideAndHigh) {
    for (const auto& [scaleX, scaleY] : {std::pair{1, 1}, {1, 2}, {3, 6}, {8, 16}}) {
        std::vector<unsigned char> png;
        std::string error;
        ASSERT_TRUE(encodeOneBitPng(png, bits, width, height, rowBytes, Rgb{255, 255, 255}, scaleX, scaleY, error));
        png_uint_32 w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = decode(png, w, h);
        ASSERT_EQ(w, static_cast<png_uint_32>(width * scaleX));
        ASSERT_EQ(h, static_cast<png_uint_32>(height * scaleY));
        for (png_uint_32 y = 0; y < h; ++y) {
            for (png_uint_32 x = 0; x < w; ++x) {
                // Dividing by the scale leads back to the source pixel: at 3x6, output 7,13 comes
                // from 2,2, which is lit in 0x20, so 255 is expected.
                ASSERT_EQ(pixels[y * w + x],
                          bitAt(static_cast<int>(x) / scaleX, static_cast<int>(y) / scaleY) ? 255 : 0)
                    << "scale " << scaleX << "x" << scaleY << " at " << x << "," << y;
            }
        }
    }
}

TEST(PngFileTest, TheFileWriterAndTheEncoderWriteTheSameBytes) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeOneBitPng(dir / "a.png", bits, width, height, rowBytes, Rgb{170, 170, 170}, error)) << error;
    std::vector<unsigned char> png;
    // The file writer takes no scale, so the encoder is given 1 by 1 to match it.
    ASSERT_TRUE(encodeOneBitPng(png, bits, width, height, rowBytes, Rgb{170, 170, 170}, 1, 1, error));
    EXPECT_EQ(testkit::readFile(dir / "a.png"), std::string(png.begin(), png.end()));
}

TEST(PngFileTest, AFullDiskAndAnUnwritablePathAreFailures) {
    TempDir dir;
    testkit::writeFile(dir / "plain", "x");
    std::string error;
    // Linux lets /dev/full be opened and fails the writes, so this reaches an error that comes
    // after the open.
    EXPECT_FALSE(writeOneBitPng("/dev/full", bits, width, height, rowBytes, Rgb{255, 255, 255}, error));
    EXPECT_EQ(error, "/dev/full: No space left on device");
    error.clear();
    // A plain file stands where the path needs a directory. The error is cleared before each
    // further case so that an old message cannot pass for a new one.
    const std::string underFile = dir / "plain/x.png";
    EXPECT_FALSE(writeOneBitPng(underFile, bits, width, height, rowBytes, Rgb{255, 255, 255}, error));
    EXPECT_EQ(error, underFile + ": Not a directory");
    error.clear();
    EXPECT_FALSE(writeOneBitPng(dir / "none/x.png", bits, width, height, rowBytes, Rgb{255, 255, 255}, error));
    EXPECT_EQ(error, dir / "none/x.png: No such file or directory");
}

}  // namespace
}  // namespace bodeplot
