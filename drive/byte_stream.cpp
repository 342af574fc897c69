/*
 * Sets up a buffered stream over a host file and refills it on demand; equal next and end pointers
 * mean the buffer is used up.
 */
#include "drive/byte_stream.h"

namespace bodeplot {

ByteStream fileStream(HostFile& file) {
    ByteStream stream;
    stream.file = &file;
    stream.buffer = std::make_unique<unsigned char[]>(streamBufferSize);
    stream.next = stream.end = stream.buffer.get();
    return stream;
}

bool refillStream(ByteStream& stream) {
    // The flag stays set, so the file is not read again after its end or a control-Z.
    if (stream.ended || stream.file == nullptr) {
        stream.ended = true;
        return false;
    }
    unsigned char* const start = stream.buffer.get();
    HostFailure failure = HostFailure::none;
    const std::ptrdiff_t count = readHostFile(*stream.file, start, streamBufferSize, failure);
    if (count < 0) throw HostReadFailure{failure};
    if (count == 0) {
        stream.ended = true;
        return false;
    }
    stream.next = start;
    stream.end = start + count;
    return true;
}

}  // namespace bodeplot
