#pragma once
// What the readers of other files share: the text taken line by line, a
// number read as the record stores it, and the points gathered into the
// response record with the plot's limit. A fault in a file throws
// FatalError("line N: ..."), the line counted from 1.
#include <cstddef>
#include <string>
#include <string_view>

#include "plotter/response_data.h"

namespace bodeplot {

// The lines of a text, each without its end (LF, CR LF or a lone CR).
struct TextLines {
    std::string_view text;
    std::size_t at = 0;
    std::size_t number = 0;  // of the line last taken, from 1
};
// The next line into `line`; false at the end of the text.
bool nextLine(TextLines& lines, std::string_view& line);

[[noreturn]] void lineFault(std::size_t line, const std::string& what);

// `text` without the blanks and tabs at both ends.
std::string_view trimmed(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
bool startsWithIgnoringCase(std::string_view text, std::string_view start);

// The whole of `text` as a number, an optional "+" or "-" first: false for
// anything else. A float is rounded once, from the decimal, to the nearest
// float; a double to the nearest double. A magnitude beyond the type's
// range reads as infinite, one below it as 0 or a subnormal value.
bool readNumber(std::string_view text, float& value);
bool readNumber(std::string_view text, double& value);

// A short form of a field for a message: quoted, cut after about 24 characters, bytes
// that are no printable ASCII as \xHH.
std::string quotedField(std::string_view text);

// The points of a response as a reader gathers them, index 0 holding none
// as the record's arrays do. Past the plot's limit the points are counted
// but not kept, so that the refusal can say how many there are.
struct PointGatherer {
    explicit PointGatherer(ResponseData& data);
    ResponseData& data;
    std::size_t count = 0;
};
// A point, checked finite: `line` is where it was read.
void addPoint(PointGatherer& points, std::size_t line, double frequency, double amplitude, double phase);
void addPoint(PointGatherer& points, std::size_t line, float frequency, float amplitude, float phase);
// The count into the record, refused beyond the limit; the axis is
// logarithmic when every frequency is above 0 (and there is one), linear
// otherwise.
void finishPoints(PointGatherer& points);

}  // namespace bodeplot
