#include "platform/byte_stream.h"

#include "screen/run_end.h"

namespace bodeplot {

namespace {

// Large enough that a data file of a few hundred kilobytes takes a handful
// of reads.
constexpr std::size_t bufferSize = 64 * 1024;

}  // namespace

ByteStream fileStream(HostFile& file) {
    ByteStream stream;
    stream.file = &file;
    stream.buffer = std::make_unique<unsigned char[]>(bufferSize);
    stream.next = stream.end = stream.buffer.get() + 1;
    return stream;
}

ByteStream memoryStream(std::string_view bytes) {
    ByteStream stream;
    stream.next = reinterpret_cast<const unsigned char*>(bytes.data());
    stream.end = stream.next + bytes.size();
    return stream;
}

bool refillStream(ByteStream& stream) {
    if (stream.ended || stream.file == nullptr) {
        stream.ended = true;
        return false;
    }
    unsigned char* const start = stream.buffer.get();
    std::string_view failure;
    // The byte before `next` is the last one read; keep it for a put-back.
    if (stream.next > start) start[0] = stream.next[-1];
    const std::ptrdiff_t count = readHostFile(*stream.file, start + 1, bufferSize - 1, failure);
    if (count < 0) fail(std::string(failure));
    if (count == 0) {
        stream.ended = true;
        return false;
    }
    stream.next = start + 1;
    stream.end = start + 1 + count;
    return true;
}

}  // namespace bodeplot
