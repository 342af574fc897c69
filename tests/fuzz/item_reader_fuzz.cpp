// Fuzz target for the data file reader: any bytes as a data file (read at
// once, and across the edge of the read buffer), as one item's text and as
// a typed file name. Every ending must be one of the
// run's own messages, what loads must be well formed, and the quick roads
// must come to what the character-by-character ones do.
#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "core/run_end.h"
#include "drive/byte_stream.h"
#include "drive/file_name.h"
#include "plotter/item_reader.h"
#include "plotter/response_data.h"

using namespace bodeplot;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// Bytes as a data file in memory, read through the reader's stream.
struct FileBytes {
    explicit FileBytes(std::string_view bytes) : file(memfd_create("data-file", 0)) {
        require(file.descriptor >= 0);
        require(write(file.descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
        require(lseek(file.descriptor, 0, SEEK_SET) == 0);
        stream = fileStream(file);
    }
    HostFile file;
    ByteStream stream;
};

std::string bitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

std::string bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

// What a stream reads as: the message it fails with, or the count, the
// axis and every value as bits. What loads must be well formed.
std::string responseOf(ByteStream& stream) {
    static const std::set<std::string> messages = {"Input past end of file", "Overflow", "Type mismatch",
                                                   "Subscript out of range", "Out of memory"};
    ResponseData data;
    try {
        readResponse(data, stream);
    } catch (const FatalError& error) {
        require(messages.count(error.message) == 1);
        return error.message;
    }
    require(data.pointCount >= 0 && data.pointCount <= maxPointCount);
    const auto size = static_cast<std::size_t>(data.pointCount) + 1;
    require(data.frequency.size() == size && data.amplitude.size() == size && data.phase.size() == size);
    std::string outcome = std::to_string(data.pointCount) + (data.logFrequency ? " log" : " linear");
    for (std::size_t k = 1; k < size; ++k) {
        require(std::isfinite(data.frequency[k]) && std::isfinite(data.amplitude[k]) && std::isfinite(data.phase[k]));
        outcome += " " + bitsOf(data.frequency[k]) + " " + bitsOf(data.amplitude[k]) + " " + bitsOf(data.phase[k]);
    }
    return outcome;
}

void readAsDataFile(std::string_view bytes) {
    FileBytes file(bytes);
    responseOf(file.stream);
}

// The bytes as the reader takes them from a file, a buffer at a time: an
// item cut by the buffer's end must read as it does whole. The first byte
// of the input picks where the cut falls.
//
// A pipe in packet mode hands out one write per read, so two writes cut
// the bytes where they meet. About one input in 64 (by its hash; reading
// 64 KiB costs) goes through a real file whose first 64 KiB read ends
// there: blanks ahead of the first item, which change nothing, fill the
// rest of that read.
void readAcrossTheBufferEdge(std::string_view input) {
    if (input.size() < 2) return;
    const std::string_view bytes = input.substr(1);
    const auto pick = static_cast<unsigned char>(input[0]);
    const std::size_t cut = pick % (bytes.size() + 1);
    FileBytes atOnce(bytes);
    const std::string whole = responseOf(atOnce.stream);
    if (std::hash<std::string_view>{}(input) % 64 == 0) {
        std::string content(streamBufferSize - cut, ' ');
        content += bytes;
        const int descriptor = memfd_create("data-file", 0);
        require(descriptor >= 0);
        HostFile file(descriptor);
        require(write(descriptor, content.data(), content.size()) == static_cast<ssize_t>(content.size()));
        require(lseek(descriptor, 0, SEEK_SET) == 0);
        ByteStream fromFile = fileStream(file);
        require(responseOf(fromFile) == whole);
        return;
    }
    int ends[2];
    require(pipe2(ends, O_DIRECT) == 0);
    HostFile file(ends[0]);
    for (const std::string_view part : {bytes.substr(0, cut), bytes.substr(cut)}) {
        // A packet holds at most PIPE_BUF bytes; the inputs are no longer.
        if (!part.empty()) require(write(ends[1], part.data(), part.size()) == static_cast<ssize_t>(part.size()));
    }
    close(ends[1]);
    ByteStream fromPipe = fileStream(file);
    require(responseOf(fromPipe) == whole);
}

// How an item reads, as its bits or the message it fails with.
template <class Read>
std::string outcomeOf(Read read) {
    try {
        return bitsOf(read());
    } catch (const FatalError& error) {
        return error.message;
    }
}

// How the item `text` reads through `read`, from a stream over it.
template <class Read>
std::string itemOutcome(std::string_view text, Read read) {
    return outcomeOf([&] {
        FileBytes file(text);
        return read(file.stream);
    });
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
    const std::string quick = itemOutcome(ended, readNumberItem);
    require(quick == itemOutcome(bytes, readNumberItem));
    // A real item has a quick road of its own, to single precision.
    const std::string realQuick = itemOutcome(ended, readRealItem);
    require(realQuick == itemOutcome(bytes, readRealItem));
    // ... and to what the item's double value rounds to.
    require(realQuick == itemOutcome(ended, [](ByteStream& stream) { return storeReal(readNumberItem(stream)); }));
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
    if (size > PIPE_BUF) return -1;  // beyond -max_len
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAsDataFile(bytes);
    readAcrossTheBufferEdge(bytes);
    readBothWays(bytes);
    completeAsName(bytes);
    return 0;
}
