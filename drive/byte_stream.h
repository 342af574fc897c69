#pragma once
// A strictly forward stream of bytes with one byte of put-back, read through
// a buffer from a host file. A control-Z (code 26)
// ends the stream: nothing after it is ever read.
#include <cstddef>
#include <memory>

#include "drive/host_files.h"

namespace bodeplot {

constexpr int endOfStream = -1;
constexpr unsigned char controlZ = 26;
// Bytes taken from the file per read: a data file of a few hundred
// kilobytes takes a handful of reads.
constexpr std::size_t streamBufferSize = 64 * 1024;

struct ByteStream {
    HostFile* file = nullptr;  // where refills come from
    std::unique_ptr<unsigned char[]> buffer;
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;
    bool ended = false;  // the end of the file or a control-Z was met
};

// A stream over an open file; the file must outlive the stream.
ByteStream fileStream(HostFile& file);

// A read from the file failed; thrown by refillStream, out of the reading.
struct HostReadFailure {
    HostFailure failure;
};

// Refills the buffer; false at the end. A read error throws HostReadFailure.
bool refillStream(ByteStream& stream);

// The next byte, or endOfStream.
inline int readByte(ByteStream& stream) {
    if (stream.next == stream.end && !refillStream(stream)) return endOfStream;
    const unsigned char c = *stream.next++;
    if (c == controlZ) {
        stream.end = stream.next;
        stream.ended = true;
        return endOfStream;
    }
    return c;
}

// Puts back the byte just read (not an end), so that readByte returns it
// again. That byte is always still in the buffer: a refill happens only when
// the next byte is wanted, and a refill that finds the end moves nothing.
inline void putBackByte(ByteStream& stream) { --stream.next; }

}  // namespace bodeplot
