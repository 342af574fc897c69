#include "formats/touchstone.h"

#include <cmath>
#include <numbers>
#include <string>

#include "core/run_end.h"
#include "formats/text_reading.h"

namespace bodeplot {

namespace {

enum class PairForm { decibelAngle, magnitudeAngle, realImaginary };

struct Options {
    double frequencyUnit = 1e9;  // Hz per unit of the file's frequencies
    PairForm form = PairForm::magnitudeAngle;
};

// The option line, whose words come in any order; only the first counts.
void readOptionLine(std::string_view line, std::size_t number, Options& options) {
    std::size_t at = 1;
    const auto nextWord = [&](std::string_view& word) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at >= line.size()) return false;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        word = line.substr(start, at - start);
        return true;
    };
    std::string_view word;
    while (nextWord(word)) {
        if (equalsIgnoringCase(word, "HZ"))
            options.frequencyUnit = 1;
        else if (equalsIgnoringCase(word, "KHZ"))
            options.frequencyUnit = 1e3;
        else if (equalsIgnoringCase(word, "MHZ"))
            options.frequencyUnit = 1e6;
        else if (equalsIgnoringCase(word, "GHZ"))
            options.frequencyUnit = 1e9;
        else if (equalsIgnoringCase(word, "DB"))
            options.form = PairForm::decibelAngle;
        else if (equalsIgnoringCase(word, "MA"))
            options.form = PairForm::magnitudeAngle;
        else if (equalsIgnoringCase(word, "RI"))
            options.form = PairForm::realImaginary;
        else if (equalsIgnoringCase(word, "S"))
            continue;
        else if (equalsIgnoringCase(word, "Y") || equalsIgnoringCase(word, "Z") || equalsIgnoringCase(word, "H") ||
                 equalsIgnoringCase(word, "G")) {
            lineFault(number, std::string(word) + " parameters are not shown: only S parameters are");
        } else if (equalsIgnoringCase(word, "R")) {
            double resistance = 0;
            if (!nextWord(word) || !readNumber(word, resistance)) {
                lineFault(number, "the option R takes a number");
            }
        } else {
            lineFault(number,
                      "the option line takes HZ, KHZ, MHZ, GHZ, S, DB, MA, RI and R n, not " + quotedField(word));
        }
    }
}

void refusePorts(int ports) {
    fail("a " + std::to_string(ports) + "-port file: only one- and two-port files are shown");
}

// A keyword line of version 2: "[Name] value".
struct Keyword {
    std::string_view name;
    std::string_view value;
};

Keyword keywordOf(std::string_view line) {
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return Keyword{line.substr(1), {}};
    return Keyword{trimmed(line.substr(1, close - 1)), trimmed(line.substr(close + 1))};
}

struct Reading {
    Options options;
    bool optionsRead = false;
    int ports = 0;
    int s21Pair = 1;  // which pair of a two-port record is S21: 1 in 11 21 12 22, 2 in 11 12 21 22
    bool inInformation = false;
    bool ended = false;
    // The record being gathered.
    double values[9] = {};                          // those read as doubles, at their place in the record
    float frequency = 0, amplitude = 0, phase = 0;  // those read as floats
    int have = 0;
    std::size_t recordLine = 0;
    double lastFrequency = 0;
    bool anyRecord = false;
};

void takeKeyword(Reading& r, std::string_view line, std::size_t number) {
    const Keyword k = keywordOf(line);
    if (equalsIgnoringCase(k.name, "End Information")) {
        r.inInformation = false;
    } else if (r.inInformation) {
        return;
    } else if (equalsIgnoringCase(k.name, "Begin Information")) {
        r.inInformation = true;
    } else if (equalsIgnoringCase(k.name, "Number of Ports")) {
        double ports = 0;
        if (!readNumber(k.value, ports) || ports < 1 || ports != std::floor(ports)) {
            lineFault(number, "[Number of Ports] takes a whole number, not " + quotedField(k.value));
        }
        if (ports > 2) refusePorts(ports > 1e6 ? 1000000 : static_cast<int>(ports));
        if (r.anyRecord || r.have > 0) lineFault(number, "[Number of Ports] comes after the data");
        r.ports = static_cast<int>(ports);
    } else if (equalsIgnoringCase(k.name, "Two-Port Data Order")) {
        if (equalsIgnoringCase(k.value, "12_21"))
            r.s21Pair = 2;
        else if (equalsIgnoringCase(k.value, "21_12"))
            r.s21Pair = 1;
        else
            lineFault(number, "[Two-Port Data Order] takes 12_21 or 21_12, not " + quotedField(k.value));
    } else if (equalsIgnoringCase(k.name, "Matrix Format")) {
        if (!equalsIgnoringCase(k.value, "Full")) {
            lineFault(number, "only the Full [Matrix Format] is read, not " + quotedField(k.value));
        }
    } else if (equalsIgnoringCase(k.name, "Mixed-Mode Order")) {
        lineFault(number, "mixed-mode data are not shown");
    } else if (equalsIgnoringCase(k.name, "Noise Data") || equalsIgnoringCase(k.name, "End")) {
        r.ended = true;
    }
}

// Each value is read once, as what it is for: the frequency and the pair
// shown as the point needs them, the other values of a two-port record
// only to see that they are numbers.
// `Scan` reads one value into a float or a double: scanNumber on the
// line's rest (the end of the number, or nullptr), or readNumber on a
// whole value (end or nullptr likewise).
template <class Scan>
[[gnu::always_inline]] inline const char* takeValue(Reading& r, Scan scan) {
    const int pair = r.ports == 1 ? 0 : r.s21Pair;
    const int index = r.have;
    if (index == 0) {
        // In hertz the frequency is read as a float; a two-port record's
        // is wanted as a double too, to be compared with the last one.
        if (r.options.frequencyUnit != 1) return scan(r.values[0]);
        const char* const after = scan(r.frequency);
        return r.ports == 2 && after != nullptr ? scan(r.values[0]) : after;
    }
    if (index == 1 + 2 * pair || index == 2 + 2 * pair) {
        const bool first = index == 1 + 2 * pair;
        const bool asFloat =
            r.options.form == PairForm::decibelAngle || (r.options.form == PairForm::magnitudeAngle && !first);
        return asFloat ? scan(first ? r.amplitude : r.phase) : scan(r.values[index]);
    }
    double ignored = 0;
    return scan(ignored);
}

// A whole record: the frequency and the pair shown, turned into a point.
[[gnu::always_inline]] inline void takeRecord(Reading& r, PointGatherer& points) {
    const int pair = r.ports == 1 ? 0 : r.s21Pair;
    const double first = r.values[1 + 2 * pair], second = r.values[2 + 2 * pair];
    const float frequency =
        r.options.frequencyUnit == 1 ? r.frequency : static_cast<float>(r.values[0] * r.options.frequencyUnit);
    switch (r.options.form) {
        case PairForm::decibelAngle: break;
        case PairForm::magnitudeAngle: r.amplitude = static_cast<float>(20 * std::log10(std::abs(first))); break;
        case PairForm::realImaginary:
            r.amplitude = static_cast<float>(20 * std::log10(std::hypot(first, second)));
            r.phase = static_cast<float>(std::atan2(second, first) * (180 / std::numbers::pi));
            break;
    }
    addPoint(points, r.recordLine, frequency, r.amplitude, r.phase);
}

// A line of data that holds one whole record and nothing more, as nearly
// every line does, read straight through as the values one by one would
// be. False where anything differs: the values one by one then read the
// line from its start.
[[gnu::always_inline]] inline bool plainRecord(Reading& r, PointGatherer& points, const char* p, const char* end,
                                               std::size_t number) {
    const auto ends = [end](const char* q) {
        return q != nullptr && (q == end || *q == ' ' || *q == '\t' || *q == '!');
    };
    p = skipBlanks(p, end);
    const char* q = takeValue(
        r, [&](auto& value) __attribute__((always_inline)) { return scanNumber(p, end, value); });
    if (!ends(q)) return false;
    if (r.ports == 2 && r.anyRecord && r.values[0] <= r.lastFrequency) {
        r.ended = true;
        return true;
    }
    const int pair = r.ports == 1 ? 0 : r.s21Pair;
    const int perRecord = 1 + 2 * r.ports * r.ports;
    const PairForm form = r.options.form;
    for (int index = 1; index < perRecord; ++index) {
        p = skipBlanks(q, end);
        if (index == 1 + 2 * pair)
            q = form == PairForm::decibelAngle ? scanNumber(p, end, r.amplitude) : scanNumber(p, end, r.values[index]);
        else if (index == 2 + 2 * pair)
            q = form == PairForm::realImaginary ? scanNumber(p, end, r.values[index]) : scanNumber(p, end, r.phase);
        else
            q = skipNumber(p, end);
        if (!ends(q)) return false;
    }
    p = skipBlanks(q, end);
    if (p < end && *p != '!') return false;
    r.recordLine = number;
    takeRecord(r, points);
    r.lastFrequency = r.values[0];
    r.anyRecord = true;
    return true;
}

// The values of a data line into records.
void takeDataLine(Reading& r, PointGatherer& points, std::string_view line, std::size_t number) {
    const char* p = line.data();
    const char* const end = p + line.size();
    if (r.ports == 0) {
        // The first line of data tells the ports: 3 values one, 9 two.
        std::size_t count = 0;
        for (const char* q = skipBlanks(p, end); q < end && *q != '!'; q = skipBlanks(q, end)) {
            ++count;
            while (q < end && *q != ' ' && *q != '\t' && *q != '!') ++q;
        }
        if (count == 3)
            r.ports = 1;
        else if (count == 9)
            r.ports = 2;
        else
            lineFault(number, "the ports are not known: a line of 3 values is one port, of 9 two ports");
    }
    if (r.have == 0 && plainRecord(r, points, p, end, number)) return;
    const int perRecord = 1 + 2 * r.ports * r.ports;
    for (;;) {
        p = skipBlanks(p, end);
        if (p >= end || *p == '!') return;
        const char* const start = p;
        // A two-port record's values besides the frequency and S21 need
        // only be numbers.
        const int pair = r.ports == 1 ? 0 : r.s21Pair;
        if (r.have != 0 && r.have != 1 + 2 * pair && r.have != 2 + 2 * pair)
            p = skipNumber(start, end);
        else
            p = takeValue(
                r, [&](auto& value) __attribute__((always_inline)) { return scanNumber(start, end, value); });
        if (p == nullptr || (p < end && *p != ' ' && *p != '\t' && *p != '!')) {
            // Not a plain number: read whole, as "inf" is, or refused.
            p = start;
            while (p < end && *p != ' ' && *p != '\t' && *p != '!') ++p;
            const std::string_view word(start, static_cast<std::size_t>(p - start));
            if (takeValue(r, [&](auto& value) { return readNumber(word, value) ? p : nullptr; }) == nullptr) {
                lineFault(number, "expected a number, not " + quotedField(word));
            }
        }
        if (r.have == 0) {
            // A two-port file's noise data begin with a frequency that does
            // not rise above the last one of the network data.
            if (r.ports == 2 && r.anyRecord && r.values[0] <= r.lastFrequency) {
                r.ended = true;
                return;
            }
            r.recordLine = number;
        }
        if (++r.have >= perRecord) {
            takeRecord(r, points);
            r.lastFrequency = r.values[0];
            r.anyRecord = true;
            r.have = 0;
        }
    }
}

}  // namespace

int touchstonePortsOfName(std::string_view path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return 0;
    const std::string_view extension = path.substr(dot + 1);
    if (extension.size() < 3 || (extension.front() != 's' && extension.front() != 'S') ||
        (extension.back() != 'p' && extension.back() != 'P')) {
        return 0;
    }
    int ports = 0;
    for (const char c : extension.substr(1, extension.size() - 2)) {
        if (c < '0' || c > '9' || ports > 100000) return 0;
        ports = ports * 10 + (c - '0');
    }
    return ports;
}

void readTouchstone(std::string_view text, int portsByName, ResponseData& data) {
    if (portsByName > 2) refusePorts(portsByName);
    Reading r;
    r.ports = portsByName;
    PointGatherer points(data, text.size() / 8);
    TextLines lines{text};
    std::string_view line;
    while (!r.ended && nextLine(lines, line)) {
        // A line of data, as nearly every line is: read as it stands, a
        // comment after it included.
        if (!line.empty() && !r.inInformation &&
            ((line.front() >= '0' && line.front() <= '9') || line.front() == '-')) {
            takeDataLine(r, points, line, lines.number);
            continue;
        }
        const std::size_t comment = line.find('!');
        if (comment != std::string_view::npos) line = line.substr(0, comment);
        line = trimmed(line);
        if (line.empty()) continue;
        if (line.front() == '[') {
            takeKeyword(r, line, lines.number);
        } else if (r.inInformation) {
            continue;
        } else if (line.front() == '#') {
            if (!r.optionsRead) readOptionLine(line, lines.number, r.options);
            r.optionsRead = true;
        } else {
            takeDataLine(r, points, line, lines.number);
        }
    }
    if (r.have != 0) {
        lineFault(lines.number, "the record begun on line " + std::to_string(r.recordLine) + " ends after " +
                                    std::to_string(r.have) + " of its " + std::to_string(1 + 2 * r.ports * r.ports) +
                                    " values");
    }
    finishPoints(points);
}

}  // namespace bodeplot
