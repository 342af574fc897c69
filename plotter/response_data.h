#pragma once
// The response read from the data file: the point count, the axis kind and
// three arrays of single-precision values, points at indices 1..pointCount.
#include <cstdint>
#include <string_view>
#include <vector>

namespace bodeplot {

struct ByteStream;

struct ResponseData {
    std::int16_t pointCount = 0;
    bool logFrequency = false;  // the count in the file was negative
    // Each holds indices 0..pointCount; index 0 holds no point.
    std::vector<float> frequency;
    std::vector<float> amplitude;
    std::vector<float> phase;
};

// The most points a file may hold: each array, index 0 included, fits in
// 65,536 bytes.
constexpr std::int16_t maxPointCount = 16383;

// Checks and opens the named file, reads the count and every point into
// `data`, and closes the file. Any failure throws FatalError with the
// message the user is shown.
void loadResponseData(ResponseData& data, std::string_view fileName);

// The reading part of loadResponseData: the count, the arrays and the points
// from a stream already open.
void readResponse(ResponseData& data, ByteStream& stream);

}  // namespace bodeplot
