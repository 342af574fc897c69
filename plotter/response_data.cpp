/*
 * Opens a response data file, by a typed name or by one given on the command line, and reads its
 * count and points into a ResponseData. Both load functions first get an open HostFile, then pass
 * it to readOpenedFile, which wraps it in a ByteStream for readResponse. Failures end in fail with
 * the user's message: openFailureMessage words a refusal to open, readFailureMessage a failure met
 * while reading.
 */
#include "plotter/response_data.h"

#include <algorithm>
#include <new>
#include <string>
#include <utility>

#include "core/run_end.h"
#include "drive/byte_stream.h"
#include "drive/file_name.h"
#include "drive/host_files.h"
#include "plotter/item_reader.h"

namespace bodeplot {

void readResponse(ResponseData& data, ByteStream& stream) {
    std::int16_t count = readIntegerItem(stream);
    if (count < 0) {
        // Negated in 16 bits: -32768 stays negative and is refused below.
        count = static_cast<std::int16_t>(-count);
        // Set but not cleared here, so a caller that reuses `data` clears it first, as plot does.
        data.logFrequency = true;
    }
    if (count < 0 || count > maxPointCount) fail("Subscript out of range");
    data.pointCount = count;
    // Index 0 holds no point: a count of 3 gives arrays of 4, a count of 0 arrays of 1 and no
    // point reads.
    const auto size = static_cast<std::size_t>(count) + 1;
    try {
        data.frequency.assign(size, 0.0f);
        data.amplitude.assign(size, 0.0f);
        data.phase.assign(size, 0.0f);
    } catch (const std::bad_alloc&) {
        fail("Out of memory");
    }
    for (std::size_t k = 1; k < size; ++k) {
        // The file gives each point as frequency, amplitude, phase, so the three reads must keep
        // this order.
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

}  // namespace

int storedPoints(const ResponseData& data) {
    const auto stored = std::min({data.frequency.size(), data.amplitude.size(), data.phase.size()});
    // The size becomes an int before 1 is taken off, so empty arrays give -1 and not a huge
    // unsigned number. A count of 5 over arrays of 4 gives 3.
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

void loadNamedResponseData(ResponseData& data, const NamedDataFile& file, void (*wait)(int, void*),
                           void* waitContext) {
    HostOpenResult opened = file.path == "-" ? openHostDescriptor(file.inputDescriptor, file.fromStart)
                                             : openHostPath(file.path, file.listed);
    if (opened.failure != HostFailure::none) fail(std::string(openFailureMessage(opened.failure)));
    // The callback must be in place before readOpenedFile, whose first read may already find
    // nothing to read.
    if (opened.file.waits) {
        opened.file.wait = wait;
        opened.file.waitContext = waitContext;
    }
    readOpenedFile(data, opened.file);
}

}  // namespace bodeplot
