#include <algorithm>
#pragma once
// Decoders for the terminal picture streams the terminal display writes:
// sixel (DCS ... q ... ST) and kitty's graphics protocol with PNG payloads.
// Each gives the picture as rows of 0xRRGGBB pixels, so the tests can compare
// what a terminal would show with the screen it came from.
#include <png.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bodeplot::testkit {

inline constexpr std::uint32_t unpainted = 0xFF000000u;  // a sixel pixel no band painted

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // row-major, 0xRRGGBB or `unpainted`
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool ok() const { return width > 0 && height > 0; }
};

// A sixel image: `stream` from ESC P to ESC \ inclusive. Empty when the
// stream is not one. The size is the raster attributes' where given, grown
// to every pixel painted.
inline DecodedPicture decodeSixel(std::string_view stream) {
    DecodedPicture picture;
    if (stream.substr(0, 2) != "\x1bP" || stream.size() < 4 || stream.substr(stream.size() - 2) != "\x1b\\") {
        return picture;
    }
    std::size_t i = stream.find('q');
    if (i == std::string_view::npos) return picture;
    ++i;
    const std::string_view body = stream.substr(i, stream.size() - 2 - i);
    std::vector<std::uint32_t> registers(1024, 0);
    std::vector<std::vector<std::uint32_t>> rows;
    int declaredWidth = 0, declaredHeight = 0;
    int x = 0, band = 0, colour = 0, width = 0;
    auto number = [&](std::size_t& k) {
        int value = 0;
        while (k < body.size() && body[k] >= '0' && body[k] <= '9') value = value * 10 + (body[k++] - '0');
        return value;
    };
    auto numbers = [&](std::size_t& k) {
        std::vector<int> values{number(k)};
        while (k < body.size() && body[k] == ';') {
            ++k;
            values.push_back(number(k));
        }
        return values;
    };
    auto paint = [&](int sixel, int count) {
        for (int bit = 0; bit < 6; ++bit) {
            if (((sixel >> bit) & 1) == 0) continue;
            const std::size_t y = static_cast<std::size_t>(band * 6 + bit);
            if (rows.size() <= y) rows.resize(y + 1);
            std::vector<std::uint32_t>& row = rows[y];
            if (row.size() < static_cast<std::size_t>(x + count))
                row.resize(static_cast<std::size_t>(x + count), unpainted);
            for (int n = 0; n < count; ++n)
                row[static_cast<std::size_t>(x + n)] = registers[static_cast<std::size_t>(colour)];
        }
        x += count;
        width = std::max(width, x);
    };
    for (std::size_t k = 0; k < body.size();) {
        const char c = body[k];
        if (c == '"') {
            ++k;
            const std::vector<int> v = numbers(k);
            if (v.size() >= 4) {
                declaredWidth = v[2];
                declaredHeight = v[3];
            }
        } else if (c == '#') {
            ++k;
            const std::vector<int> v = numbers(k);
            colour = v[0] % 1024;
            if (v.size() >= 5 && v[1] == 2) {
                auto level = [](int percent) { return static_cast<std::uint32_t>((percent * 255 + 50) / 100); };
                registers[static_cast<std::size_t>(colour)] = level(v[2]) << 16 | level(v[3]) << 8 | level(v[4]);
            }
        } else if (c == '!') {
            ++k;
            const int count = number(k);
            if (k < body.size() && body[k] >= '?' && body[k] <= '~') paint(body[k++] - '?', count);
        } else if (c == '$') {
            x = 0;
            ++k;
        } else if (c == '-') {
            x = 0;
            ++band;
            ++k;
        } else if (c >= '?' && c <= '~') {
            paint(c - '?', 1);
            ++k;
        } else {
            ++k;
        }
    }
    picture.width = std::max(width, declaredWidth);
    picture.height = std::max(static_cast<int>(rows.size()), declaredHeight);
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                          unpainted);
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t px = 0; px < rows[y].size(); ++px)
            picture.pixels[y * static_cast<std::size_t>(picture.width) + px] = rows[y][px];
    }
    return picture;
}

inline std::string base64Decoded(std::string_view text) {
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        int digit;
        if (c >= 'A' && c <= 'Z')
            digit = c - 'A';
        else if (c >= 'a' && c <= 'z')
            digit = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            digit = c - '0' + 52;
        else if (c == '+')
            digit = 62;
        else if (c == '/')
            digit = 63;
        else
            continue;  // padding
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFFu);
        }
    }
    return out;
}

// A PNG file's pixels, any colour type, as 0xRRGGBB.
inline DecodedPicture decodePng(std::string_view file) {
    DecodedPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(rgb.size() / 3);
    for (std::size_t p = 0; p < picture.pixels.size(); ++p) {
        picture.pixels[p] = std::uint32_t{rgb[3 * p]} << 16 | std::uint32_t{rgb[3 * p + 1]} << 8 | rgb[3 * p + 2];
    }
    return picture;
}

// One kitty image transmission: the APC G commands from the first to the
// one with m=0 (or none), their keys and their joined payload decoded.
struct KittyImage {
    std::string keys;  // the first command's keys
    std::size_t chunks = 0;
    std::size_t largestChunk = 0;  // payload bytes
    std::string payload;           // base64-decoded
};

// Every kitty graphics command in `stream` that transmits an image, from
// `from` on; `end` is left after the last one taken.
inline std::vector<KittyImage> kittyImages(std::string_view stream) {
    std::vector<KittyImage> images;
    bool open = false;
    std::string base64;
    for (std::size_t at = stream.find("\x1b_G"); at != std::string_view::npos; at = stream.find("\x1b_G", at)) {
        const std::size_t end = stream.find("\x1b\\", at);
        if (end == std::string_view::npos) break;
        const std::string_view command = stream.substr(at + 3, end - at - 3);
        at = end + 2;
        const std::size_t semicolon = command.find(';');
        const std::string_view keys = command.substr(0, semicolon);
        const std::string_view data =
            semicolon == std::string_view::npos ? std::string_view() : command.substr(semicolon + 1);
        const bool transmits = keys.find("a=T") != std::string_view::npos || keys.find("a=t") != std::string_view::npos;
        if (!open && !transmits) continue;
        if (!open) {
            images.emplace_back();
            images.back().keys = std::string(keys);
            base64.clear();
            open = true;
        }
        KittyImage& image = images.back();
        ++image.chunks;
        image.largestChunk = std::max(image.largestChunk, data.size());
        base64 += data;
        if (keys.find("m=1") == std::string_view::npos) {
            image.payload = base64Decoded(base64);
            open = false;
        }
    }
    return images;
}

}  // namespace bodeplot::testkit
