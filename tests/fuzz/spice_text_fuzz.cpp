// Fuzz target for the reader of a simulator's AC export: any bytes as a
// file (UTF-16LE where they carry its mark), the first byte choosing the
// trace (the first, or one named) and the step read.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/spice_text.h"
#include "formats_fuzz_checks.h"

using namespace bodeplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    constexpr std::string_view traces[] = {"", "V(out)", "v(OUT)", "I(R1)"};
    const std::string_view trace = traces[bytes[0] & 3];
    const std::size_t step = (bytes[0] >> 2) & 3;
    const std::string_view file(reinterpret_cast<const char*>(bytes + 1), size - 1);
    static_cast<void>(looksLikeSpiceText(file));
    const std::string text = spiceTextOf(file);
    const std::vector<std::string> steps = spiceSteps(text);
    ResponseData data;
    const bool read = readChecked(data, [&](ResponseData& d) { readSpiceText(text, trace, step, d); });
    // A step the file has not is refused, never read as another.
    if (read && !steps.empty()) require(step < steps.size());
    return 0;
}
