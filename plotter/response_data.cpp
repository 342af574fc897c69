/*
 * Opens data files and reads their points into a ResponseData. A typed name goes through
 * loadResponseData and is read as the legacy format; a file named on the command line goes through
 * loadNamedResponseData, which may look at the first bytes to choose a reader. Legacy points are
 * read item by item from the stream, while other formats are gathered into one string and handed
 * on. Host failures on both paths end as FatalError with a message for the user, but
 * namedFileSteps, which opens the file on its own beforehand, turns them into an empty list.
 */
#include "plotter/response_data.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "core/run_end.h"
#include "drive/byte_stream.h"
#include "drive/file_name.h"
#include "drive/host_files.h"
#include "formats/data_format.h"
#include "formats/spice_text.h"
#include "plotter/item_reader.h"

namespace bodeplot {

void readResponse(ResponseData& data, ByteStream& stream) {
    std::int16_t count = readIntegerItem(stream);
    if (count < 0) {
        // Negated in 16 bits: -32768 stays negative and is refused below.
        count = static_cast<std::int16_t>(-count);
        // Set here but not cleared for a positive count, so a caller that reuses `data` resets it
        // first.
        data.logFrequency = true;
    }
    // A count of 0 passes: the arrays then hold index 0 alone and no point is read.
    if (count < 0 || count > maxPointCount) fail("Subscript out of range");
    data.pointCount = count;
    const auto size = static_cast<std::size_t>(count) + 1;
    try {
        data.frequency.assign(size, 0.0f);
        data.amplitude.assign(size, 0.0f);
        data.phase.assign(size, 0.0f);
    } catch (const std::bad_alloc&) {
        fail("Out of memory");
    }
    // The stream is read strictly forward, so the order of these three reads is the file's layout:
    // frequency, amplitude, phase, point by point.
    for (std::size_t k = 1; k < size; ++k) {
        data.frequency[k] = readRealItem(stream);
        data.amplitude[k] = readRealItem(stream);
        data.phase[k] = readRealItem(stream);
    }
}

std::string_view openFailureMessage(HostFailure failure) {
    switch (failure) {
        case HostFailure::none: return "";
        case HostFailure::missingDirectory: return "Path not found";
        case HostFailure::lockConflict: return "Permission denied";
        case HostFailure::otherRefusal: return "Path/File access error";
        case HostFailure::otherFailure: break;
    }
    // Reached through otherFailure, the one condition without a message of its own above.
    return "File not found";
}

std::string_view readFailureMessage(HostFailure failure) {
    return failure == HostFailure::lockConflict ? "Permission denied" : "Path/File access error";
}

std::string_view openDataFile(const HostName& name, HostFile& file) {
    // Drive C: is the only one there is.
    if (name.drive != hostDrive) return "Device unavailable";
    HostOpenResult opened = openHostFile(name);
    if (opened.failure != HostFailure::none) return openFailureMessage(opened.failure);
    // `file` is touched only on success; after a refusal it is still what the caller passed in.
    file = std::move(opened.file);
    return "";
}

namespace {

void readOpenedFile(ResponseData& data, HostFile& file) {
    ByteStream stream = fileStream(file);
    try {
        readResponse(data, stream);
    } catch (const HostReadFailure& read) {
        fail(std::string(readFailureMessage(read.failure)));
    }
}

// The most a file of another format may hold: far more than any file of
// 16383 points, and never all of memory for an endless one.
constexpr std::size_t otherFormatBytes = 64 * 1024 * 1024;

// Reads on until `stream`'s buffer holds `wanted` bytes or the file ends,
// taking none of them.
void fillAhead(ByteStream& stream, std::size_t wanted) {
    if (stream.file == nullptr) return;
    unsigned char* const start = stream.buffer.get();
    // New bytes go in at start + have, so any unread ones must already lie at the buffer's start,
    // as before anything is taken from the stream. `wanted` must not exceed streamBufferSize,
    // where the room for a read runs out.
    std::size_t have = static_cast<std::size_t>(stream.end - stream.next);
    // One read may bring fewer bytes than asked for, as a pipe does, hence the loop.
    while (have < wanted && !stream.ended) {
        HostFailure failure = HostFailure::none;
        const std::ptrdiff_t count = readHostFile(*stream.file, start + have, streamBufferSize - have, failure);
        if (count < 0) fail(std::string(readFailureMessage(failure)));
        // Remembered in the stream, so that wholeText does not read again after the end.
        if (count == 0) stream.ended = true;
        have += static_cast<std::size_t>(count);
        stream.next = start;
        stream.end = start + have;
    }
}

// The whole file: what `stream` holds, then the rest.
std::string wholeText(ByteStream& stream) {
    // Bytes read ahead to choose the format are kept here; a pipe could not supply them a second
    // time.
    std::string text(reinterpret_cast<const char*>(stream.next), static_cast<std::size_t>(stream.end - stream.next));
    if (stream.ended) return text;
    // Room for a regular file at once, rather than a step at a time.
    struct stat status {};
    // The size only saves reallocations. Where it is unknown, zero or above the limit, the loop
    // below still reads the file and applies the limit itself.
    if (::fstat(stream.file->descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        static_cast<std::size_t>(status.st_size) <= otherFormatBytes) {
        try {
            // The extra buffer is for the last read, the one that finds the end: the text is grown
            // by streamBufferSize before that one as well.
            text.reserve(static_cast<std::size_t>(status.st_size) + streamBufferSize);
        } catch (const std::bad_alloc&) {
            fail("Out of memory");
        }
    }
    for (;;) {
        const std::size_t at = text.size();
        try {
            text.resize(at + streamBufferSize);
        } catch (const std::bad_alloc&) {
            fail("Out of memory");
        }
        HostFailure failure = HostFailure::none;
        const std::ptrdiff_t count =
            readHostFile(*stream.file, reinterpret_cast<unsigned char*>(text.data() + at), streamBufferSize, failure);
        if (count < 0) fail(std::string(readFailureMessage(failure)));
        // Cuts off the part of the new room that the read did not fill; at the end of the file
        // that is all of it.
        text.resize(at + static_cast<std::size_t>(count));
        if (count == 0) return text;
        // Checked after each read, so exactly 64 MiB still passes and the text outgrows the limit
        // by at most one buffer.
        if (text.size() > otherFormatBytes) fail("larger than 64 MiB: no file of points");
    }
}

// Opens a file named as loadNamedResponseData does.
HostFile openNamedFile(const NamedDataFile& file, void (*wait)(int, void*), void* waitContext) {
    HostOpenResult opened = file.path == "-" ? openHostDescriptor(file.inputDescriptor, file.fromStart)
                                             : openHostPath(file.path, file.listed);
    if (opened.failure != HostFailure::none) fail(std::string(openFailureMessage(opened.failure)));
    if (opened.file.waits) {
        opened.file.wait = wait;
        opened.file.waitContext = waitContext;
    }
    // A member of a local is not moved from by a plain return, so the move is spelled out.
    return std::move(opened.file);
}

// The reader a file takes, with its first bytes in `stream` where the
// name alone does not tell.
DataFormat chooseFormat(const NamedDataFile& file, const FileReading& reading, ByteStream& stream) {
    // When the name settles the format nothing is read. Otherwise the bytes looked at stay in
    // `stream`, and the chosen reader starts from the first of them.
    if (formatByName(reading.format, file.path)) return formatOf(reading.format, file.path, {});
    fillAhead(stream, formatSniffBytes);
    return formatOf(reading.format, file.path,
                    std::string_view(reinterpret_cast<const char*>(stream.next),
                                     static_cast<std::size_t>(stream.end - stream.next)));
}

}  // namespace

// AxisChoice::file matches neither test and leaves the flag the reader set.
void applyAxisChoice(ResponseData& data, const FileReading& reading) {
    if (reading.axis == AxisChoice::logarithmic) data.logFrequency = true;
    if (reading.axis == AxisChoice::linear) data.logFrequency = false;
}

std::vector<std::string> namedFileSteps(const NamedDataFile& file, const FileReading& reading) {
    // Standard input that cannot be read again is left alone, since bytes taken here would be lost
    // to the run.
    if (file.path == "-" && !file.fromStart) return {};
    if (reading.format != DataFormat::automatic && reading.format != DataFormat::spice) return {};
    try {
        HostFile host = openNamedFile(file, nullptr, nullptr);
        if (host.waits) return {};  // a pipe is read once, by its run
        ByteStream stream = fileStream(host);
        // The format is settled from the name or the first bytes, so only a simulator's export is
        // read whole here.
        if (chooseFormat(file, reading, stream) != DataFormat::spice) return {};
        return spiceSteps(spiceTextOf(wholeText(stream)));
    } catch (const FatalError&) {
        return {};
    } catch (const HostReadFailure&) {
        return {};
    }
}

int storedPoints(const ResponseData& data) {
    const auto stored = std::min({data.frequency.size(), data.amplitude.size(), data.phase.size()});
    // The shortest array decides when the count promises more: a count of 5 with arrays of 4, 6
    // and 6 entries gives 3.
    return std::min<int>(data.pointCount, static_cast<int>(stored) - 1);
}

void loadResponseData(ResponseData& data, std::string_view fileName) {
    const HostName name = completeFileName(fileName, hostCurrentDirectory());
    HostFile file;
    const std::string_view refusal = openDataFile(name, file);
    if (!refusal.empty()) fail(std::string(refusal));
    readOpenedFile(data, file);
    // The file closes here, after the last point, as it does on any failure.
}

void loadNamedResponseData(ResponseData& data, const NamedDataFile& file, const FileReading& reading,
                           void (*wait)(int, void*), void* waitContext) {
    HostFile host = openNamedFile(file, wait, waitContext);
    // A format named as legacy skips the choice, so neither the name nor the first bytes can send
    // the file to another reader.
    if (reading.format == DataFormat::legacy) {
        readOpenedFile(data, host);
    } else {
        ByteStream stream = fileStream(host);
        try {
            const DataFormat format = chooseFormat(file, reading, stream);
            if (format == DataFormat::legacy) {
                readResponse(data, stream);
            } else {
                readOtherFormat(format, file.path, wholeText(stream), reading, file.step, data);
            }
        } catch (const HostReadFailure& read) {
            fail(std::string(readFailureMessage(read.failure)));
        }
    }
    // Comes after whichever reader ran, because each may set the flag itself and the axis named
    // must win.
    applyAxisChoice(data, reading);
}

}  // namespace bodeplot
