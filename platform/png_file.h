#pragma once
// Writing a one-bit picture as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace bodeplot {

struct Rgb {
    std::uint8_t red, green, blue;
};

// A colour given as 0xRRGGBB.
constexpr Rgb rgbOf(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// Writes `height` rows of `width` pixels, packed 8 a byte, bit 7 leftmost,
// `rowBytes` bytes a row: 0 is black, 1 is `foreground`. False with `error`
// set when the file cannot be written.
bool writeOneBitPng(const std::string& path, const std::uint8_t* bits, int width, int height, int rowBytes,
                    Rgb foreground, std::string& error);

// The same picture as PNG bytes in `png`, each pixel drawn `scaleX` pixels
// wide and `scaleY` high, at the same compression. False with `error` set
// when the encoder fails.
bool encodeOneBitPng(std::vector<unsigned char>& png, const std::uint8_t* bits, int width, int height, int rowBytes,
                     Rgb foreground, int scaleX, int scaleY, std::string& error);

}  // namespace bodeplot
