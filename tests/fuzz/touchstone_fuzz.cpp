// Fuzz target for the Touchstone reader: any bytes as a file, the first
// byte choosing the port count the name gives (none, 1, 2 or 3).
#include <cstdint>
#include <string_view>

#include "formats/touchstone.h"
#include "formats_fuzz_checks.h"

using namespace bodeplot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const int ports = bytes[0] % 4;
    const std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    ResponseData data;
    readChecked(data, [&](ResponseData& d) { readTouchstone(text, ports, d); });
    return 0;
}
