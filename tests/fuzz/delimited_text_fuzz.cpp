// Fuzz target for the reader of delimited text: any bytes as a file. What
// reads must come back, float for float, from the CSV the program writes
// of it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/delimited_text.h"
#include "formats_fuzz_checks.h"
#include "plotter/figures_format.h"

using namespace bodeplot;

namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    ResponseData data;
    if (!readChecked(data, [&](ResponseData& d) { readDelimitedText(text, d); })) return 0;
    const std::string csv = pointsCsv(data, data.pointCount);
    ResponseData again;
    require(readChecked(again, [&](ResponseData& d) { readDelimitedText(csv, d); }));
    require(again.pointCount == data.pointCount);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(data.pointCount); ++i) {
        require(sameBits(again.frequency[i], data.frequency[i]) && sameBits(again.amplitude[i], data.amplitude[i]) &&
                sameBits(again.phase[i], data.phase[i]));
    }
    return 0;
}
