// The PNG writer and whole-file writing: the pixels that come back out of an
// encoded picture at each scale, and the failures of a full device and of a
// path that cannot be written, with nothing left behind.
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

constexpr int width = 16, height = 3, rowBytes = 2;
// A small picture: a diagonal and a full row.
const std::uint8_t bits[rowBytes * height] = {0x80, 0x01, 0xff, 0xff, 0x20, 0x04};

bool bitAt(int x, int y) { return rasterPixel(bits + y * rowBytes, x, 0); }

// The picture decoded to one byte a pixel, and its size.
std::vector<std::uint8_t> decode(const std::vector<unsigned char>& png, png_uint_32& w, png_uint_32& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_GRAY;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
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
                ASSERT_EQ(pixels[y * w + x], bitAt(static_cast<int>(x) / scaleX, static_cast<int>(y) / scaleY) ? 255 : 0)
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
    ASSERT_TRUE(encodeOneBitPng(png, bits, width, height, rowBytes, Rgb{170, 170, 170}, 1, 1, error));
    EXPECT_EQ(testkit::readFile(dir / "a.png"), std::string(png.begin(), png.end()));
}

TEST(PngFileTest, AFullDiskAndAnUnwritablePathAreFailures) {
    TempDir dir;
    testkit::writeFile(dir / "plain", "x");
    std::string error;
    EXPECT_FALSE(writeOneBitPng("/dev/full", bits, width, height, rowBytes, Rgb{255, 255, 255}, error));
    EXPECT_EQ(error, "/dev/full: No space left on device");
    error.clear();
    const std::string underFile = dir / "plain/x.png";
    EXPECT_FALSE(writeOneBitPng(underFile, bits, width, height, rowBytes, Rgb{255, 255, 255}, error));
    EXPECT_EQ(error, underFile + ": Not a directory");
    error.clear();
    EXPECT_FALSE(writeOneBitPng(dir / "none/x.png", bits, width, height, rowBytes, Rgb{255, 255, 255}, error));
    EXPECT_EQ(error, dir / "none/x.png: No such file or directory");
}

std::vector<std::string> entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WholeFileTest, AFailedWriteLeavesNothingAndTheDeviceAsItWas) {
    TempDir dir;
    const unsigned char bytes[] = "picture";
    std::string reason;
    struct stat before {}, after {};
    ASSERT_EQ(stat("/dev/full", &before), 0);
    EXPECT_FALSE(writeWholeFile("/dev/full", bytes, sizeof bytes, 0644, reason));
    EXPECT_EQ(reason, "No space left on device");
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    const struct {
        std::string path;
        const char* reason;
    } failures[] = {
        {dir / "none/x.png", "No such file or directory"},
        {dir / "plain/x.png", "Not a directory"},
        {dir.path, "Is a directory"},
        {dir / "none/", "No such file or directory"},
    };
    testkit::writeFile(dir / "plain", "x");
    for (const auto& failure : failures) {
        reason.clear();
        EXPECT_FALSE(writeWholeFile(failure.path, bytes, sizeof bytes, 0644, reason)) << failure.path;
        EXPECT_EQ(reason, failure.reason) << failure.path;
    }
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"plain"});
}

TEST(WholeFileTest, AReplacedFileKeepsItsModeAndALinkStaysALink) {
    TempDir dir;
    const unsigned char bytes[] = "new";
    std::string reason;
    ASSERT_TRUE(writeWholeFile(dir / "fresh", bytes, 3, 0640, reason)) << reason;
    struct stat status {};
    ASSERT_EQ(stat((dir / "fresh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    testkit::writeFile(dir / "old", "old contents");
    chmod((dir / "old").c_str(), 0604);
    ASSERT_TRUE(writeWholeFile(dir / "old", bytes, 3, 0600, reason)) << reason;
    EXPECT_EQ(testkit::readFile(dir / "old"), "new");
    ASSERT_EQ(stat((dir / "old").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);

    ASSERT_EQ(symlink("old", (dir / "link").c_str()), 0);
    const unsigned char other[] = "via";
    ASSERT_TRUE(writeWholeFile(dir / "link", other, 3, 0600, reason)) << reason;
    EXPECT_EQ(testkit::readFile(dir / "old"), "via");
    struct stat link {};
    ASSERT_EQ(lstat((dir / "link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"fresh", "link", "old"}));
}

}  // namespace
}  // namespace bodeplot
