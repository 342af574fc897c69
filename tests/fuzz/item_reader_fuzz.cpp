// Fuzz target for the data file reader: any bytes as a data file, as one
// item's text and as a typed file name. Every ending must be one of the
// run's own messages, and what loads must be well formed.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// How an item reads, as its bits or the message it fails with.
template <class Read>
std::string outcomeOf(Read read) {
    try {
        const double value = read();
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return std::to_string(bits);
    } catch (const FatalError& error) {
        return error.message;
    }
}

// An item is read straight from the buffer when it has the common shape and
// character by character otherwise; both must come to the same. Bytes that
// hold no separator and none of the characters the reader treats apart from
// the item's text make one item: ended by a comma it can take the quick
// road, running to the end of the stream it cannot.
void readBothWays(std::string_view bytes) {
    if (bytes.empty()) return;  // no item at all without the comma
    for (const char c : bytes) {
        if (c == ',' || c == ' ' || c == '\r' || c == '\n' || c == '\0' || c == '\x1A') return;
    }
    const std::string ended = std::string(bytes) + ",";
    const std::string quick = outcomeOf([&] {
        ByteStream stream = memoryStream(ended);
        return readNumberItem(stream);
    });
    const std::string byCharacter = outcomeOf([&] {
        ByteStream stream = memoryStream(bytes);
        return readNumberItem(stream);
    });
    require(quick == byCharacter);
    require(quick == outcomeOf([&] { return convertNumber(bytes); }));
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
    readBothWays(bytes);
    completeAsName(bytes);
    return 0;
}
