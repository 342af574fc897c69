#pragma once
// What the readers of other files share: the text taken line by line, a
// number read as the record stores it, and the points gathered into the
// response record with the plot's limit. A fault in a file throws
// FatalError("line N: ..."), the line counted from 1.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "plotter/response_data.h"

namespace bodeplot {

// The lines of a text, each without its end (LF, CR LF or a lone CR).
struct TextLines {
    explicit TextLines(std::string_view t);
    std::string_view text;
    std::size_t at = 0;
    std::size_t number = 0;    // of the line last taken, from 1
    bool loneReturns = false;  // a CR ends a line without an LF somewhere
};
// The next line into `line`; false at the end of the text.
bool nextLineByByte(TextLines& lines, std::string_view& line);
[[gnu::always_inline]] inline bool nextLine(TextLines& lines, std::string_view& line) {
    const std::string_view text = lines.text;
    if (lines.at >= text.size()) return false;
    if (lines.loneReturns) return nextLineByByte(lines, line);
    const char* const start = text.data() + lines.at;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', text.size() - lines.at));
    const std::size_t length = feed == nullptr ? text.size() - lines.at : static_cast<std::size_t>(feed - start);
    line = std::string_view(start, length);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.at += length + (feed == nullptr ? 0 : 1);
    ++lines.number;
    return true;
}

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

// The number written at `p` (an optional sign, digits with at most one
// point, an optional exponent), read as readNumber reads it: the end of
// its text, or nullptr where `p` holds no such number (or one of 20
// digits or more, an "inf" or a "nan": readNumber's to read).
const char* scanNumber(const char* p, const char* end, float& value);
const char* scanNumber(const char* p, const char* end, double& value);

// A short form of a field for a message: quoted, cut after about 24 characters, bytes
// that are no printable ASCII as \xHH.
std::string quotedField(std::string_view text);

// The points of a response as a reader gathers them, index 0 holding none
// as the record's arrays do. Past the plot's limit the points are counted
// but not kept, so that the refusal can say how many there are.
// `expected` is about how many points there are, for the arrays' room.
struct PointGatherer {
    PointGatherer(ResponseData& data, std::size_t expected);
    ResponseData& data;
    std::size_t count = 0;
};
[[noreturn]] void refuseValue(std::size_t line, float frequency, float amplitude);
void keepPoint(PointGatherer& points, float frequency, float amplitude, float phase);
// A point, checked finite: `line` is where it was read.
[[gnu::always_inline]] inline void addPoint(PointGatherer& points, std::size_t line, float frequency, float amplitude,
                                            float phase) {
    if (!std::isfinite(frequency) || !std::isfinite(amplitude) || !std::isfinite(phase)) {
        refuseValue(line, frequency, amplitude);
    }
    if (++points.count > static_cast<std::size_t>(maxPointCount)) return;
    ResponseData& data = points.data;
    if (data.frequency.size() == data.frequency.capacity()) {
        keepPoint(points, frequency, amplitude, phase);
        return;
    }
    data.frequency.push_back(frequency);
    data.amplitude.push_back(amplitude);
    data.phase.push_back(phase);
}
inline void addPoint(PointGatherer& points, std::size_t line, double frequency, double amplitude, double phase) {
    addPoint(points, line, static_cast<float>(frequency), static_cast<float>(amplitude), static_cast<float>(phase));
}

inline const char* skipBlanks(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    return p;
}
// The count into the record, refused beyond the limit; the axis is
// logarithmic when every frequency is above 0 (and there is one), linear
// otherwise.
void finishPoints(PointGatherer& points);

// What scanNumber does not read itself, read by the library.
const char* scanByLibrary(const char* start, const char* end, float& value);
const char* scanByLibrary(const char* start, const char* end, double& value);

namespace scanning {

// Powers of ten that the type holds exactly: a whole number that the type
// holds exactly, multiplied or divided by one of them, is rounded once.
inline constexpr float floatPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
inline constexpr double doublePowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline constexpr double inversePowers[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                           1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                           1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

template <class Number>
inline constexpr std::uint64_t exactWhole = std::uint64_t{1} << std::numeric_limits<Number>::digits;

// Eight bytes from `p`, the first in the lowest byte; and which of them
// are no digit, as the high bit of each such byte.
[[gnu::always_inline]] inline std::uint64_t eightBytes(const char* p) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    return bytes;
}
[[gnu::always_inline]] inline std::uint64_t notDigits(std::uint64_t bytes) {
    // A byte minus '0' (as exclusive or: a digit's high nibble is 3) is a
    // digit's value below 10: 0x76 added to its low seven bits leaves the
    // high bit clear, and its own high bit is clear.
    const std::uint64_t offsets = bytes ^ 0x3030303030303030u;
    return (((offsets & 0x7F7F7F7F7F7F7F7Fu) + 0x7676767676767676u) | offsets) & 0x8080808080808080u;
}
// Appends the digits at `p` to `digits` and moves `p` past them.
[[gnu::always_inline]] inline void takeDigits(const char*& p, const char* end, std::uint64_t& digits) {
    for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
}
// Moves `p` past the digits there, eight bytes looked at together where
// there are eight.
[[gnu::always_inline]] inline void skipDigits(const char*& p, const char* end) {
    while (end - p >= 8) {
        const std::uint64_t others = notDigits(eightBytes(p));
        if (others != 0) {
            p += std::countr_zero(others) >> 3;
            return;
        }
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p - '0') < 10) ++p;
}

template <class Number, std::size_t powers>
[[gnu::always_inline]] inline const char* scanDecimal(const char* p, const char* end, Number& value,
                                                      const Number (&power)[powers]) {
    const char* const start = p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) negative = *p++ == '-';
    // The digits as a whole number, `fraction` of them after the point.
    std::uint64_t digits = 0;
    const char* const first = p;
    // Leading zeros count among the 19 digits a whole number holds; a
    // number of more goes the library's way.
    takeDigits(p, end, digits);
    std::ptrdiff_t count = p - first;
    long fraction = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        takeDigits(p, end, digits);
        fraction = static_cast<long>(p - fractionStart);
        count += fraction;
    }
    if (count == 0) return nullptr;
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool exponentNegative = false;
        if (p < end && (*p == '-' || *p == '+')) exponentNegative = *p++ == '-';
        const char* const exponentStart = p;
        while (p < end && static_cast<unsigned>(static_cast<unsigned char>(*p) - '0') < 10 && exponent < 100000) {
            exponent = exponent * 10 + (*p++ - '0');
        }
        if (p == exponentStart || (p < end && static_cast<unsigned>(static_cast<unsigned char>(*p) - '0') < 10)) {
            return nullptr;
        }
        if (exponentNegative) exponent = -exponent;
    }
    if (count > 19) return scanByLibrary(start, p, value);
    const long scale = exponent - fraction;
    if (digits == 0) {
        value = negative ? -Number{0} : Number{0};
        return p;
    }
    constexpr long most = static_cast<long>(powers) - 1;
    if constexpr (std::is_same_v<Number, float>) {
        // In double: the digits times a power of ten is correctly rounded,
        // and the digits times the reciprocal of one (a quicker road than
        // a division) lies within two units of the exact quotient. Either
        // rounds to the float nearest the decimal unless it lies that near
        // to half way between two floats, where the exact value may lie on
        // the other side: the library reads those.
        if (digits <= exactWhole<double> && scale >= -22 && scale <= 22) {
            const double whole = static_cast<double>(digits);
            const double product = scale < 0 ? whole * inversePowers[-scale] : whole * doublePowers[scale];
            std::uint64_t bits = 0;
            std::memcpy(&bits, &product, sizeof bits);
            constexpr std::uint64_t lowBits = (std::uint64_t{1} << 29) - 1;
            if ((bits & lowBits) - ((std::uint64_t{1} << 28) - 2) > 4) {
                const float rounded = static_cast<float>(product);
                value = negative ? -rounded : rounded;
                return p;
            }
        }
        return scanByLibrary(start, p, value);
    }
    if (digits > exactWhole<Number> || scale < -most || scale > most) {
        // Not exact in one step: the library's correctly rounded reading.
        return scanByLibrary(start, p, value);
    }
    const Number whole = static_cast<Number>(digits);
    const Number magnitude = scale < 0 ? whole / power[-scale] : whole * power[scale];
    value = negative ? -magnitude : magnitude;
    return p;
}

}  // namespace scanning

// The end of the number written at `p`, as scanNumber would find it,
// for a value that only needs to be a number: nullptr where scanNumber
// finds none or leaves the number to the library (20 digits or more),
// which readNumber then judges.
[[gnu::always_inline]] inline const char* skipNumber(const char* p, const char* end) {
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* const first = p;
    scanning::skipDigits(p, end);
    std::ptrdiff_t count = p - first;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        scanning::skipDigits(p, end);
        count += p - fractionStart;
    }
    if (count == 0 || count > 19) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '-' || *p == '+')) ++p;
        const char* const exponentStart = p;
        scanning::skipDigits(p, end);
        if (p == exponentStart) return nullptr;
    }
    return p;
}

[[gnu::always_inline]] inline const char* scanNumber(const char* p, const char* end, float& value) {
    return scanning::scanDecimal(p, end, value, scanning::floatPowers);
}
[[gnu::always_inline]] inline const char* scanNumber(const char* p, const char* end, double& value) {
    return scanning::scanDecimal(p, end, value, scanning::doublePowers);
}

}  // namespace bodeplot
