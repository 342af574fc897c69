#pragma once
// Writing a one-bit picture as a PNG file.
#include <cstdint>
#include <string>

namespace bodeplot {

struct Rgb {
    std::uint8_t red, green, blue;
};

// Writes `height` rows of `width` pixels, packed 8 a byte, bit 7 leftmost,
// `rowBytes` bytes a row: 0 is black, 1 is `foreground`. False with `error`
// set when the file cannot be written.
bool writeOneBitPng(const std::string& path, const std::uint8_t* bits, int width, int height, int rowBytes,
                    Rgb foreground, std::string& error);

// The same picture as the bytes of a PNG file, for sending it elsewhere.
// Empty with `error` set when libpng fails.
std::string oneBitPngBytes(const std::uint8_t* bits, int width, int height, int rowBytes, Rgb foreground,
                           std::string& error);

}  // namespace bodeplot
