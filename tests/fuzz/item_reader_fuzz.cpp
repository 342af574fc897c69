// Fuzz target for the data file reader: any bytes as a data file, as one
// item's text and as a typed file name. Every ending must be one of the
// run's own messages, and what loads must be well formed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/byte_stream.h"
#include "plotter/file_name.h"
#include "plotter/item_reader.h"
#include "plotter/response_data.h"
#include "screen/run_end.h"

using namespace bodeplot;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

void readAsDataFile(std::string_view bytes) {
    static const std::set<std::string> messages = {"Input past end of file", "Overflow", "Type mismatch",
                                                   "Subscript out of range", "Out of memory"};
    ResponseData data;
    ByteStream stream = memoryStream(bytes);
    try {
        readResponse(data, stream);
    } catch (const FatalError& error) {
        require(messages.count(error.message) == 1);
        return;
    }
    require(data.pointCount >= 0 && data.pointCount <= maxPointCount);
    const auto size = static_cast<std::size_t>(data.pointCount) + 1;
    require(data.frequency.size() == size && data.amplitude.size() == size && data.phase.size() == size);
    for (std::size_t k = 1; k < size; ++k) {
        require(std::isfinite(data.frequency[k]) && std::isfinite(data.amplitude[k]) && std::isfinite(data.phase[k]));
    }
}

void convertAsItem(std::string_view bytes) {
    try {
        require(!std::isnan(convertNumber(bytes)));
    } catch (const FatalError& error) {
        require(error.message == "Type mismatch");
    }
}

void completeAsName(std::string_view bytes) {
    static const std::set<std::string> messages = {"Bad file name or number", "Device unavailable", "Bad file name",
                                                   "Path not found"};
    static const std::vector<std::string> cwd = {"work", "dir"};
    try {
        require(completedNameText(completeFileName(bytes, cwd)).size() <= 129);
    } catch (const FatalError& error) {
        require(messages.count(error.message) == 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAsDataFile(bytes);
    convertAsItem(bytes);
    completeAsName(bytes);
    return 0;
}
