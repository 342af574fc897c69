#include "platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include "drive/printable_name.h"
#include "platform/c_file.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

namespace {

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory for the picture");
    }
}

void flushNothing(png_structp) {}

// Each bit of `row` repeated `scale` times, bit 7 leftmost, into `wide`
// (a row is packed as the raster's first row is).
void widenRow(const std::uint8_t* row, int width, int scale, std::uint8_t* wide) {
    std::memset(wide, 0, static_cast<std::size_t>((width * scale + 7) / 8));
    for (int x = 0; x < width; ++x) {
        if (!rasterPixel(row, x, 0)) continue;
        for (int k = 0; k < scale; ++k) setRasterPixel(wide, x * scale + k, 0, true);
    }
}

// The header, the palette and the rows, on an encoder whose output is set.
// Returns after png_write_end; errors long-jump to the caller's setjmp.
// `wideRow` holds a row `scaleX` times as wide, when scaleX is above 1.
void writePicture(png_structp png, png_infop info, const std::uint8_t* bits, int width, int height, int rowBytes,
                  Rgb foreground, int scaleX, int scaleY, std::uint8_t* wideRow) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(width * scaleX), static_cast<png_uint_32>(height * scaleY), 1,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{0, 0, 0}, {foreground.red, foreground.green, foreground.blue}};
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = bits + static_cast<std::ptrdiff_t>(y) * rowBytes;
        if (scaleX > 1) {
            widenRow(row, width, scaleX, wideRow);
            row = wideRow;
        }
        for (int k = 0; k < scaleY; ++k) png_write_row(png, row);
    }
    png_write_end(png, nullptr);
}

}  // namespace

bool writeOneBitPng(const std::string& path, const std::uint8_t* bits, int width, int height, int rowBytes,
                    Rgb foreground, std::string& error) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = printableName(path) + ": " + std::strerror(errno);
        return false;
    }
    std::vector<unsigned char> png;
    if (!encodeOneBitPng(png, bits, width, height, rowBytes, foreground, 1, 1, error)) {
        error = printableName(path) + ": " + error;
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file.get()) == png.size() &&
                         std::fflush(file.get()) == 0 && !std::ferror(file.get());
    int failure = written ? 0 : errno;
    // A file system may report a failed write only when the file is closed.
    if (std::fclose(file.release()) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = printableName(path) + ": " + std::strerror(failure);
        return false;
    }
    return true;
}

bool encodeOneBitPng(std::vector<unsigned char>& out, const std::uint8_t* bits, int width, int height, int rowBytes,
                     Rgb foreground, int scaleX, int scaleY, std::string& error) {
    out.clear();
    out.reserve(16 * 1024);
    // Room for the wide row is had before the encoder: libpng reports errors
    // by a long jump, which skips destructors; nothing here owns resources
    // that it would skip, apart from the two structs freed on the way.
    std::vector<std::uint8_t> wideRow(static_cast<std::size_t>((width * scaleX + 7) / 8));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory for the PNG encoder";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToVector, flushNothing);
    writePicture(png, info, bits, width, height, rowBytes, foreground, scaleX, scaleY, wideRow.data());
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace bodeplot
