#include "formats/text_reading.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

#include "core/run_end.h"

namespace bodeplot {

TextLines::TextLines(std::string_view t) : text(t) {
    // Nearly every file ends its lines with LF or CR LF, which memchr
    // finds quickly; a file whose first line ends with a CR of its own is
    // taken byte by byte. (A lone CR further on, in a file of LF or CR LF
    // lines, is then a byte of its line, which no reader takes.)
    const std::size_t first = text.find_first_of("\r\n");
    loneReturns =
        first != std::string_view::npos && text[first] == '\r' && (first + 1 == text.size() || text[first + 1] != '\n');
}

bool nextLineByByte(TextLines& lines, std::string_view& line) {
    const std::string_view text = lines.text;
    if (lines.at >= text.size()) return false;
    std::size_t end = lines.at;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    line = text.substr(lines.at, end - lines.at);
    if (end < text.size()) {
        const bool carriageReturn = text[end] == '\r';
        ++end;
        if (carriageReturn && end < text.size() && text[end] == '\n') ++end;
    }
    lines.at = end;
    ++lines.number;
    return true;
}

void lineFault(std::size_t line, const std::string& what) { fail("line " + std::to_string(line) + ": " + what); }

std::string_view trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a decimal beyond the type's range lies above it (rather than
// below): its first significant digit stands at a power of ten of 0 or
// more.
bool aboveRange(std::string_view text) {
    std::size_t at = text.find_first_not_of("+-");
    long whole = 0, zeros = 0;
    bool significant = false;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        significant = significant || text[at] != '0';
        whole += significant ? 1 : 0;
    }
    if (at < text.size() && text[at] == '.') {
        for (++at; !significant && at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            significant = text[at] != '0';
            zeros += significant ? 0 : 1;
        }
    }
    const std::size_t e = text.find_first_of("eE");
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t d = e + 1;
        const bool negative = d < text.size() && text[d] == '-';
        if (d < text.size() && (text[d] == '-' || text[d] == '+')) ++d;
        for (; d < text.size() && text[d] >= '0' && text[d] <= '9' && exponent < 100000; ++d) {
            exponent = exponent * 10 + (text[d] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return (whole > 0 ? whole - 1 : -(zeros + 1)) + exponent >= 0;
}

// The library's correctly rounded reading of the whole of `text`: false
// where it is no number. "inf" and "nan" are numbers here, refused where a
// point is stored; a decimal beyond the range reads as infinite or 0.
template <class Number>
bool libraryNumber(std::string_view text, Number& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    if (text.empty()) return false;
    bool outOfRange = false;
#if defined(_LIBCPP_VERSION)
    // libc++ (the page's) has no from_chars of floating point: strtod in
    // the C locale, which the program never leaves, on the decimal forms alone.
    if (text.find_first_of("xX \t\n\r\f\v") != std::string_view::npos) return false;
    const std::string copy(text);
    char* after = nullptr;
    errno = 0;
    value = std::is_same_v<Number, float> ? static_cast<Number>(std::strtof(copy.c_str(), &after))
                                          : static_cast<Number>(std::strtod(copy.c_str(), &after));
    if (after != copy.c_str() + copy.size()) return false;
    outOfRange = errno == ERANGE;
#else
    const char* const end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (read.ptr != end || (read.ec != std::errc{} && read.ec != std::errc::result_out_of_range)) return false;
    outOfRange = read.ec == std::errc::result_out_of_range;
#endif
    if (outOfRange) {
        const bool negative = text.front() == '-';
        const Number infinity = std::numeric_limits<Number>::infinity();
        if (aboveRange(text))
            value = negative ? -infinity : infinity;
        else if (value == 0 || !std::isfinite(value))
            value = negative ? -Number{0} : Number{0};
    }
    return true;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) return false;
    }
    return true;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
    return text.size() >= start.size() && equalsIgnoringCase(text.substr(0, start.size()), start);
}

namespace {

template <class Number>
const char* scanLibrary(const char* start, const char* end, Number& value) {
    // A number beyond the range is readNumber's to read.
    Number read = 0;
    if (!libraryNumber(std::string_view(start, static_cast<std::size_t>(end - start)), read) || !std::isfinite(read)) {
        return nullptr;
    }
    value = read;
    return end;
}

}  // namespace

const char* scanByLibrary(const char* start, const char* end, float& value) { return scanLibrary(start, end, value); }
const char* scanByLibrary(const char* start, const char* end, double& value) { return scanLibrary(start, end, value); }

bool readNumber(std::string_view text, float& value) {
    const char* const end = text.data() + text.size();
    return (!text.empty() && scanNumber(text.data(), end, value) == end) || libraryNumber(text, value);
}
bool readNumber(std::string_view text, double& value) {
    const char* const end = text.data() + text.size();
    return (!text.empty() && scanNumber(text.data(), end, value) == end) || libraryNumber(text, value);
}

std::string quotedField(std::string_view text) {
    constexpr std::size_t shown = 24;
    std::string out = "'";
    std::size_t i = 0;
    for (; i < text.size() && out.size() <= shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (i < text.size()) out += "...";
    return out + "'";
}

PointGatherer::PointGatherer(ResponseData& d, std::size_t expected) : data(d) {
    data = ResponseData{};
    const std::size_t room = std::min<std::size_t>(expected, maxPointCount) + 1;
    try {
        for (std::vector<float>* array : {&data.frequency, &data.amplitude, &data.phase}) {
            array->reserve(room);
            array->push_back(0.0f);
        }
    } catch (const std::bad_alloc&) {
        fail("Out of memory");
    }
}

void refuseValue(std::size_t line, float frequency, float amplitude) {
    const char* what = !std::isfinite(frequency) ? "frequency" : !std::isfinite(amplitude) ? "amplitude" : "phase";
    lineFault(line, std::string("the ") + what + " is not a finite number");
}

void keepPoint(PointGatherer& points, float frequency, float amplitude, float phase) {
    ResponseData& data = points.data;
    try {
        data.frequency.push_back(frequency);
        data.amplitude.push_back(amplitude);
        data.phase.push_back(phase);
    } catch (const std::bad_alloc&) {
        fail("Out of memory");
    }
}

void finishPoints(PointGatherer& points) {
    if (points.count > static_cast<std::size_t>(maxPointCount)) {
        fail(std::to_string(points.count) + " points, more than the " + std::to_string(maxPointCount) +
             " a plot holds");
    }
    ResponseData& data = points.data;
    data.pointCount = static_cast<std::int16_t>(points.count);
    bool positive = points.count > 0;
    for (std::size_t i = 1; i <= points.count && positive; ++i) positive = data.frequency[i] > 0;
    data.logFrequency = positive;
}

}  // namespace bodeplot
