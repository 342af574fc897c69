#include "plotter/item_reader.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/run_end.h"
#include "numeric/extended_float.h"
#include "plotter/fp_check.h"

namespace bodeplot {

namespace {

constexpr int maxSignificantDigits = 18;  // 10^18 - 1 still fits in 64 bits
// An exponent beyond any item's digit count: larger ones are all the same
// overflow or underflow, and the sums below stay far inside 64 bits.
constexpr std::int64_t exponentLimit = 1'000'000'000'000'000;
constexpr std::int64_t powerLimit = 100'000;  // far beyond the extended range

// An item's text is converted as it is read, one character at a time, so
// that an item of any length needs no storage.
enum class Stage : std::uint8_t {
    leading,      // spaces, tabs and line feeds before the number
    radixPrefix,  // just after "&"
    radixSign,
    radixDigits,
    mantissa,      // after the sign, in the digits before the point
    fraction,      // after the decimal point
    exponentSign,  // just after E or D
    exponentDigits,
    finished,  // the rest of the item is ignored
};

struct NumberScan {
    Stage stage = Stage::leading;
    bool negative = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    bool exponentNegative = false;
    bool nonzeroSeen = false;
    char mark = 0;       // the type mark after the number, if any
    unsigned radix = 0;  // 8 or 16 for the radix forms
    std::uint32_t radixValue = 0;
    int kept = 0;  // significant digits kept in `digits`
    std::uint64_t digits = 0;
    std::int64_t scale = 0;  // power of ten that `digits` stands at
    std::int64_t exponent = 0;
};

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isExponentLetter(unsigned char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool isTypeMark(unsigned char c) { return c == '%' || c == '&' || c == '!' || c == '#'; }
// Tabs and line feeds inside a decimal number join the digits around them.
bool isSkippedInside(unsigned char c) { return c == '\t' || c == '\n'; }

int radixDigit(unsigned char c, unsigned radix) {
    int value = 99;
    if (isDigit(c))
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    return value < static_cast<int>(radix) ? value : -1;
}

void integerDigit(NumberScan& scan, unsigned char c) {
    const unsigned d = c - '0';
    if (!scan.nonzeroSeen && d == 0) return;  // a leading zero
    scan.nonzeroSeen = true;
    if (scan.kept < maxSignificantDigits) {
        scan.digits = scan.digits * 10 + d;
        ++scan.kept;
    } else {
        ++scan.scale;  // dropped, but it still moves the decimal point
    }
}

void fractionDigit(NumberScan& scan, unsigned char c) {
    const unsigned d = c - '0';
    if (!scan.nonzeroSeen && d == 0) {
        --scan.scale;
        return;
    }
    scan.nonzeroSeen = true;
    if (scan.kept < maxSignificantDigits) {
        scan.digits = scan.digits * 10 + d;
        ++scan.kept;
        --scan.scale;
    }
}

void exponentDigit(std::int64_t& exponent, unsigned char c) {
    if (exponent < exponentLimit) exponent = exponent * 10 + (c - '0');
}

// What may follow the number's last part: a type mark, or the end of it.
void endNumber(NumberScan& scan, unsigned char c) {
    if (isTypeMark(c)) scan.mark = static_cast<char>(c);
    scan.stage = Stage::finished;
}

[[gnu::always_inline]] inline void scanCharacter(NumberScan& scan, unsigned char c) {
    switch (scan.stage) {
        case Stage::leading:
            if (c == ' ' || isSkippedInside(c)) return;
            if (c == '&') {
                scan.stage = Stage::radixPrefix;
            } else if (c == '+' || c == '-') {
                scan.negative = c == '-';
                scan.stage = Stage::mantissa;
            } else if (isDigit(c)) {
                scan.stage = Stage::mantissa;
                integerDigit(scan, c);
            } else if (c == '.') {
                scan.pointSeen = true;
                scan.stage = Stage::fraction;
            } else if (isExponentLetter(c)) {
                scan.exponentSeen = true;
                scan.stage = Stage::exponentSign;
            } else {
                scan.stage = Stage::finished;
            }
            return;
        case Stage::radixPrefix:
            scan.stage = Stage::radixSign;
            if (c == 'H' || c == 'h') {
                scan.radix = 16;
                return;
            }
            scan.radix = 8;
            if (c == 'O' || c == 'o') return;
            [[fallthrough]];  // "&" alone: this is already the sign or a digit
        case Stage::radixSign:
            scan.stage = Stage::radixDigits;
            if (c == '+' || c == '-') {
                scan.negative = c == '-';
                return;
            }
            [[fallthrough]];
        case Stage::radixDigits: {
            const int d = radixDigit(c, scan.radix);
            // Digits past 32 bits push the first ones out: the low 32 bits
            // of the number written are kept.
            if (d >= 0)
                scan.radixValue = scan.radixValue * scan.radix + static_cast<std::uint32_t>(d);
            else
                endNumber(scan, c);
            return;
        }
        case Stage::mantissa:
            if (isDigit(c)) {
                integerDigit(scan, c);
            } else if (c == '.') {
                scan.pointSeen = true;
                scan.stage = Stage::fraction;
            } else if (isExponentLetter(c)) {
                scan.exponentSeen = true;
                scan.stage = Stage::exponentSign;
            } else if (!isSkippedInside(c)) {
                endNumber(scan, c);
            }
            return;
        case Stage::fraction:
            if (isDigit(c)) {
                fractionDigit(scan, c);
            } else if (isExponentLetter(c)) {
                scan.exponentSeen = true;
                scan.stage = Stage::exponentSign;
            } else if (!isSkippedInside(c)) {
                endNumber(scan, c);
            }
            return;
        case Stage::exponentSign:
            if (c == '+' || c == '-') {
                scan.exponentNegative = c == '-';
                scan.stage = Stage::exponentDigits;
                return;
            }
            if (isDigit(c)) scan.stage = Stage::exponentDigits;
            [[fallthrough]];
        case Stage::exponentDigits:
            if (isDigit(c)) {
                exponentDigit(scan.exponent, c);
            } else if (!isSkippedInside(c)) {
                endNumber(scan, c);
            }
            return;
        case Stage::finished: return;
    }
}

// digits * 10^power, correctly rounded to the 64-bit significand of the
// extended format. digits (below 10^18) is exact in it, and so is every
// power of ten up to 10^27 (5^27 < 2^64): one multiplication or division of
// exact operands is then a single correct rounding. Other powers go through
// extended::fromDecimal, correctly rounded too, but rare and slower, so kept
// out of line, apart from the item scan. Either way the result depends on
// the digits alone. Inline with the item scan, as every item's conversion
// goes through here.
[[gnu::always_inline]] inline ExtendedFloat scaledValue(std::uint64_t digits, std::int64_t power) {
    static constexpr auto powersOfTen = [] {
        std::array<ExtendedFloat, 28> powers{};
        std::uint64_t powerOfFive = 1;
        for (std::size_t k = 0; k < powers.size(); ++k, powerOfFive *= 5) {
            powers[k] = static_cast<ExtendedFloat>(powerOfFive) * static_cast<ExtendedFloat>(std::uint64_t{1} << k);
        }
        return powers;
    }();
    constexpr auto exactPowers = static_cast<std::int64_t>(powersOfTen.size());
    // Below 2^63, so the signed conversion (one instruction) is exact.
    const auto significand = static_cast<ExtendedFloat>(static_cast<std::int64_t>(digits));
    if (power >= 0 && power < exactPowers) return significand * powersOfTen[static_cast<std::size_t>(power)];
    if (power < 0 && -power < exactPowers) return significand / powersOfTen[static_cast<std::size_t>(-power)];
    return extended::fromDecimal(digits, power);
}

// The value is formed with the 64-bit significand first and only then
// rounded to double, so a decimal that lies within half an extended step of
// a point halfway between two doubles reads as the even one of the two.
[[gnu::always_inline]] inline double decimalValue(bool negative, std::uint64_t digits, std::int64_t power) {
    if (digits == 0) return negative ? -0.0 : 0.0;
    if (power > powerLimit) power = powerLimit;
    if (power < -powerLimit) power = -powerLimit;
    const double value = static_cast<double>(scaledValue(digits, power));
    return negative ? -value : value;
}

// The power of ten that the digits kept stand at, all told.
std::int64_t powerOf(std::int64_t scale, bool exponentNegative, std::int64_t exponent) {
    return scale + (exponentNegative ? -exponent : exponent);
}

double decimalValue(const NumberScan& scan) {
    return decimalValue(scan.negative, scan.digits, powerOf(scan.scale, scan.exponentNegative, scan.exponent));
}

double radixValue(const NumberScan& scan) {
    const std::uint32_t value = scan.negative ? 0u - scan.radixValue : scan.radixValue;
    if (value <= 0xFFFFu) return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
}

double finishNumber(const NumberScan& scan) {
    const double value = scan.radix != 0 ? radixValue(scan) : decimalValue(scan);
    const bool plain = !scan.pointSeen && !scan.exponentSeen;
    if (scan.mark == '%' && !(plain && value >= -32768.0 && value <= 32767.0)) fail("Type mismatch");
    if (scan.mark == '&' && !(plain && value >= -2147483648.0 && value <= 2147483647.0)) fail("Type mismatch");
    return value;
}

// After a carriage return that ended an item: a line feed belongs to it.
void finishLineEnd(ByteStream& stream) {
    const int c = readByte(stream);
    if (c != '\n' && c != endOfStream) putBackByte(stream);
}

// No data file holds an item this long, the spaces before and after it
// included: 16383 points need nothing near it. A file that goes on so (a
// device that never ends, such as /dev/zero) ends the run as storage that
// cannot be had, rather than never.
constexpr std::size_t longestItemBytes = std::size_t{16} << 20;

void countItemByte(std::size_t& bytes) {
    if (++bytes > longestItemBytes) fail("Out of memory");
}

// After a space that ended an item: the rest of the separator.
void finishSpaces(ByteStream& stream) {
    int c = readByte(stream);
    std::size_t bytes = 0;
    while (c == ' ') {
        countItemByte(bytes);
        c = readByte(stream);
    }
    if (c == '\r')
        finishLineEnd(stream);
    else if (c != ',' && c != endOfStream)
        putBackByte(stream);
}

// A number as readPlainItem finds it.
struct PlainNumber {
    bool negative;
    std::uint64_t digits;
    std::int64_t power;  // of ten, that the digits stand at
};

// Nearly every item of a data file has one shape: an optional sign, at most
// 18 digits with at most one decimal point among them, an optional
// exponent, and then a comma, a space or a carriage return, all of it
// already in the buffer. Such an item is read here straight from the
// buffer, without the character-by-character stages, which cost a
// hard-to-predict branch per character.
//
// With 18 digits or fewer none is dropped, so the digits kept are all the
// digits read as one whole number (leading zeros add nothing to it), and
// every digit after the point moves the point one place: the same digits
// and power of ten that the stages come to, and so the same value.
// Anything else (more digits, a type mark, a tab, a line feed, a NUL, a
// control-Z, a radix form, text, an item running on past the buffer)
// leaves the stream as it was and returns false: the item is then read
// character by character from its start.
[[gnu::always_inline]] inline bool readPlainItem(ByteStream& stream, PlainNumber& number) {
    const unsigned char* p = stream.next;
    const unsigned char* const end = stream.end;
    while (p != end && *p == ' ') ++p;
    if (p == end) return false;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::uint64_t digits = 0;  // past 19 digits it wraps, but such an item is not taken here
    std::size_t digitCount = 0;
    std::size_t fractionDigits = 0;
    for (; p != end && isDigit(*p); ++p, ++digitCount) digits = digits * 10 + (*p - '0');
    if (p != end && *p == '.') {
        for (++p; p != end && isDigit(*p); ++p, ++fractionDigits) digits = digits * 10 + (*p - '0');
    }
    bool exponentNegative = false;
    std::int64_t exponent = 0;
    if (p != end && isExponentLetter(*p)) {
        ++p;
        if (p != end && (*p == '+' || *p == '-')) exponentNegative = *p++ == '-';
        for (; p != end && isDigit(*p); ++p) exponentDigit(exponent, *p);
    }
    if (p == end || digitCount + fractionDigits > maxSignificantDigits) return false;
    const unsigned char separator = *p;
    if (separator != ',' && separator != ' ' && separator != '\r') return false;
    stream.next = p + 1;
    if (separator == ' ') finishSpaces(stream);
    if (separator == '\r') finishLineEnd(stream);
    const auto scale = -static_cast<std::int64_t>(fractionDigits);
    number = PlainNumber{negative, digits, powerOf(scale, exponentNegative, exponent)};
    return true;
}

// Any item, one character at a time.
[[gnu::noinline]] double readItemByCharacter(ByteStream& stream) {
    std::size_t bytes = 0;
    int c = readByte(stream);
    while (c == ' ') {
        countItemByte(bytes);
        c = readByte(stream);
    }
    if (c == endOfStream) fail("Input past end of file");
    NumberScan scan;
    for (;;) {
        countItemByte(bytes);
        switch (c) {
            case endOfStream:
            case ',': return finishNumber(scan);
            case ' ': finishSpaces(stream); return finishNumber(scan);
            case '\r': finishLineEnd(stream); return finishNumber(scan);
            case '\n':
                // A bare line feed stays in the item; a carriage return
                // right after it is dropped.
                scanCharacter(scan, '\n');
                c = readByte(stream);
                if (c == '\r') c = readByte(stream);
                continue;
            case 0: break;
            default: scanCharacter(scan, static_cast<unsigned char>(c)); break;
        }
        c = readByte(stream);
    }
}

// Every item of a file comes through here: inline, so that the common shape
// is read and converted in one straight run of code.
[[gnu::always_inline]] inline double readItem(ByteStream& stream) {
    PlainNumber number;
    if (readPlainItem(stream, number)) return decimalValue(number.negative, number.digits, number.power);
    return readItemByCharacter(stream);
}

// Powers of ten that a double holds exactly (5^22 < 2^53).
constexpr double exactDoublePowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A double that rounds to the same float as decimalValue(number) does, which
// is all that a real item keeps; for nearly every item it comes quicker.
//
// digits / 10^k, both exact in a double: the double quotient q is the exact
// quotient v correctly rounded, while decimalValue gives r, v rounded first
// to the 64-bit significand and then to double. r is q or a neighbour of q:
// the two roundings start from values less than a double unit apart. Two
// doubles round to different floats only if a point half way between two
// floats lies between them or on one of them, and such a point is itself a
// double; so unless q or a neighbour of q is such a midpoint, r and q round
// to the same float. q lies between 10^-22 and 2^53, far inside the range
// of normal floats, where the test of fpcheck::nearSingleMidpoint applies.
// A quotient within one unit of a midpoint (three in 2^29) goes the long
// way. Whole numbers (a power of zero or more) go that way too: exact in
// either significand, they are one rounding and already quick.
[[gnu::always_inline]] inline double decimalValueForSingle(const PlainNumber& number) {
    constexpr std::int64_t exactPowers = sizeof exactDoublePowersOfTen / sizeof exactDoublePowersOfTen[0];
    if (number.digits != 0 && number.power < 0 && number.power > -exactPowers && number.digits >> 53 == 0) {
        const double quotient =
            static_cast<double>(static_cast<std::int64_t>(number.digits)) / exactDoublePowersOfTen[-number.power];
        if (!fpcheck::nearSingleMidpoint(quotient, 1)) return number.negative ? -quotient : quotient;
    }
    return decimalValue(number.negative, number.digits, number.power);
}

}  // namespace

double readNumberItem(ByteStream& stream) { return readItem(stream); }

std::int16_t readIntegerItem(ByteStream& stream) { return storeInteger(readNumberItem(stream)); }

float readRealItem(ByteStream& stream) {
    PlainNumber number;
    if (readPlainItem(stream, number)) return storeReal(decimalValueForSingle(number));
    return storeReal(readItemByCharacter(stream));
}

std::int16_t storeInteger(double value) {
    const double whole = std::nearbyint(value);  // ties to even in the default rounding
    if (!(whole >= -32768.0 && whole <= 32767.0)) fail("Overflow");
    return static_cast<std::int16_t>(whole);
}

float storeReal(double value) {
    const float stored = static_cast<float>(value);
    if (std::isinf(stored)) fail("Overflow");
    return stored;
}

}  // namespace bodeplot
