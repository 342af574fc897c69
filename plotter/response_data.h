#pragma once
// The response read from the data file: the point count, the axis kind and
// three arrays of single-precision values, points at indices 1..pointCount.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "drive/host_files.h"

namespace bodeplot {

struct ByteStream;

struct ResponseData {
    std::int16_t pointCount = 0;
    bool logFrequency = false;  // the count in the file was negative
    // Each holds indices 0..pointCount; index 0 holds no point.
    std::vector<float> frequency;
    std::vector<float> amplitude;
    std::vector<float> phase;
};

// The points that may be drawn: the count, but never more than every array
// holds past index 0, whatever the count says.
int storedPoints(const ResponseData& data);

// The most points a file may hold: each array, index 0 included, fits in
// 65,536 bytes.
constexpr std::int16_t maxPointCount = 16383;

// Checks and opens the named file, reads the count and every point into
// `data`, and closes the file. Any failure throws FatalError with the
// message the user is shown.
void loadResponseData(ResponseData& data, std::string_view fileName);

// The reader a file named takes (--format): chosen by the file's name and
// its first line, or named. A name typed at the prompt always takes the
// legacy one.
enum class DataFormat { automatic, legacy, touchstone, spice, delimited };
// The frequency axis (--axis): as the file says (the count's sign, or for
// the other formats logarithmic where every frequency is above 0), or named.
enum class AxisChoice { file, logarithmic, linear };

// How the files named are read.
struct FileReading {
    DataFormat format = DataFormat::automatic;
    AxisChoice axis = AxisChoice::file;
    std::string trace;  // the trace of a simulator's export shown (--trace); "" for the first
};

// The axis `reading` names, set in `data` as loaded.
void applyAxisChoice(ResponseData& data, const FileReading& reading);

// A data file named on the command line: a host path, opened by the host's
// rules and never checked as a typed name is, or "-" for standard input,
// read from `inputDescriptor`.
struct NamedDataFile {
    std::string path;
    int inputDescriptor = 0;
    // "-" is a copy of standard input that `inputDescriptor` holds whole:
    // read from its start every time, so that a run can come back to it.
    bool fromStart = false;
    // Found in a directory named: read only when it is a regular file (a
    // link to one counts); a FIFO, a device or a socket there is refused
    // and never opened.
    bool listed = false;
    // Of a stepped simulation's export: the run shown (from 0) and what
    // its "Step Information" line says.
    std::size_t step = 0;
    std::string stepText = {};
};

// loadResponseData for a file named on the command line: the same reading
// and the same messages for a legacy file, the reader `reading` chooses
// for the others (formats/). A file that is no regular file (a pipe) waits
// for its bytes through `wait` where it is given (HostFile::wait).
void loadNamedResponseData(ResponseData& data, const NamedDataFile& file, const FileReading& reading = {},
                           void (*wait)(int, void*) = nullptr, void* waitContext = nullptr);

// The steps of a file named that `reading` takes for a stepped
// simulation's export: the text of each step's line, none for any other
// file, one that cannot be read, or standard input that cannot be read
// again.
std::vector<std::string> namedFileSteps(const NamedDataFile& file, const FileReading& reading);

// Opens a completed name as the data file: "" when `file` is open, else
// the message of the refusal ("Device unavailable", "Path not found",
// "Permission denied", "Path/File access error" or "File not found").
std::string_view openDataFile(const HostName& name, HostFile& file);

// The data file's messages for the conditions of the host file system.
std::string_view openFailureMessage(HostFailure failure);
std::string_view readFailureMessage(HostFailure failure);

// The reading part of loadResponseData: the count, the arrays and the points
// from a stream already open.
void readResponse(ResponseData& data, ByteStream& stream);

}  // namespace bodeplot
