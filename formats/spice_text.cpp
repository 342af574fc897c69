/*
 * Reads a simulator's tab-separated AC export, taking one trace's column from one step's rows as
 * frequency, decibels and degrees. readSpiceText finds the column in the header line, then offers
 * each row of the wanted step to plainRow; a row refused there is split into Fields and goes to
 * takeTrace, which accepts looser spacing and words the faults. Both work on 8-bit text, so a
 * UTF-16 file passes through spiceTextOf first, while looksLikeSpiceText judges the raw bytes.
 */
#include "formats/spice_text.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "core/run_end.h"
#include "core/utf8.h"
#include "formats/text_reading.h"

namespace bodeplot {

namespace {

constexpr std::string_view header = "Freq.\t";
constexpr std::string_view stepStart = "Step Information:";

bool utf16Marked(std::string_view bytes) { return bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE'; }
bool utf8Marked(std::string_view bytes) {
    return bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF';
}

// The fields of a line, split at tabs.
struct Fields {
    std::string_view line;
    std::size_t at = 0;
    bool done = false;
};
// Empty fields count, or the columns after them would shift: "a", two tabs and "b" give "a", ""
// and "b". `done` tells a last empty field, after a closing tab, from the end of the line.
bool nextField(Fields& f, std::string_view& field) {
    if (f.done) return false;
    const std::size_t tab = f.line.find('\t', f.at);
    if (tab == std::string_view::npos) {
        field = f.line.substr(f.at);
        f.done = true;
    } else {
        field = f.line.substr(f.at, tab - f.at);
        f.at = tab + 1;
    }
    return true;
}

// "-45°" without its degree sign (UTF-8 or Latin-1), if it has one.
std::string_view withoutDegreeSign(std::string_view text) {
    if (!text.empty() && text.back() == '\xB0') {
        text.remove_suffix(1);
        if (!text.empty() && text.back() == '\xC2') text.remove_suffix(1);
    }
    return text;
}

void takeTrace(PointGatherer& points, std::size_t line, std::string_view frequencyText, std::string_view field) {
    float frequency = 0;
    if (!readNumber(trimmed(frequencyText), frequency)) {
        lineFault(line, "expected a frequency, not " + quotedField(frequencyText));
    }
    field = trimmed(field);
    if (!field.empty() && field.front() == '(') {
        // Polar: "(AdB,P°)".
        if (field.back() != ')') lineFault(line, "expected (AdB,P), not " + quotedField(field));
        // A lone "(" has already failed the test for ")", so the field holds at least two
        // characters and the subtraction cannot wrap round.
        const std::string_view inside = field.substr(1, field.size() - 2);
        const std::size_t comma = inside.find(',');
        std::string_view decibels = comma == std::string_view::npos ? inside : trimmed(inside.substr(0, comma));
        const std::string_view degrees = comma == std::string_view::npos ? "" : trimmed(inside.substr(comma + 1));
        if (decibels.size() >= 2 && equalsIgnoringCase(decibels.substr(decibels.size() - 2), "dB")) {
            decibels.remove_suffix(2);
        } else {
            // A number without its unit is not taken for decibels: "(-3,45)" leaves readNumber an
            // empty text.
            decibels = {};
        }
        float amplitude = 0, phase = 0;
        if (comma == std::string_view::npos || !readNumber(decibels, amplitude) ||
            !readNumber(withoutDegreeSign(degrees), phase)) {
            lineFault(line, "expected (AdB,P), not " + quotedField(field));
        }
        addPoint(points, line, frequency, amplitude, phase);
        return;
    }
    // Cartesian: "re,im".
    const std::size_t comma = field.find(',');
    double re = 0, im = 0;
    if (comma == std::string_view::npos || !readNumber(trimmed(field.substr(0, comma)), re) ||
        !readNumber(trimmed(field.substr(comma + 1)), im)) {
        lineFault(line, "expected (AdB,P) or re,im, not " + quotedField(field));
    }
    // For "0,-1" the magnitude is 1, hence 0 dB, and the phase is -90 degrees. atan2 keeps the
    // quadrant, which im / re alone would lose.
    const double amplitude = 20 * std::log10(std::hypot(re, im));
    const double phase = std::atan2(im, re) * (180 / std::numbers::pi);
    addPoint(points, line, static_cast<double>(frequency), amplitude, phase);
}

// The quick road for a row as simulators write it: the frequency, a tab,
// and the trace's column in either form, read straight from the line.
// False where anything differs; the fields' own reading then takes it.
bool plainRow(PointGatherer& points, std::size_t number, std::string_view line, std::size_t column) {
    // A point is added only once the whole field has matched, so a false return leaves `points` as
    // it was and the caller can read the row again without doubling it.
    const char* p = line.data();
    const char* const end = p + line.size();
    float frequency = 0;
    p = scanNumber(p, end, frequency);
    if (p == nullptr || p == end || *p != '\t') return false;
    ++p;
    // Column 1 starts right after the frequency's tab; for column 3 two more tabs are passed.
    for (std::size_t c = 1; c < column; ++c) {
        p = static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(end - p)));
        if (p == nullptr) return false;
        ++p;
    }
    const auto fieldEnds = [end](const char* q) { return q == end || *q == '\t' || *q == ' '; };
    if (p < end && *p == '(') {
        float amplitude = 0, phase = 0;
        p = scanNumber(p + 1, end, amplitude);
        if (p == nullptr || end - p < 3 || p[0] != 'd' || p[1] != 'B' || p[2] != ',') return false;
        p = scanNumber(p + 3, end, phase);
        if (p == nullptr) return false;
        if (end - p >= 2 && p[0] == '\xC2' && p[1] == '\xB0')
            p += 2;
        else if (p < end && *p == '\xB0')
            ++p;
        if (p == end || *p != ')' || !fieldEnds(p + 1)) return false;
        addPoint(points, number, frequency, amplitude, phase);
        return true;
    }
    double re = 0, im = 0;
    p = scanNumber(p, end, re);
    if (p == nullptr || p == end || *p != ',') return false;
    p = scanNumber(p + 1, end, im);
    if (p == nullptr || !fieldEnds(p)) return false;
    // The same arithmetic as in takeTrace. The two must agree, or a point would depend on which
    // road read its row.
    addPoint(points, number, static_cast<double>(frequency), 20 * std::log10(std::hypot(re, im)),
             std::atan2(im, re) * (180 / std::numbers::pi));
    return true;
}

}  // namespace

bool looksLikeSpiceText(std::string_view start) {
    if (utf16Marked(start)) {
        for (std::size_t i = 0; i < header.size(); ++i) {
            // Low byte first: "F" sits at bytes 2 and 3, the tab at 12 and 13. The 14 bytes needed
            // fit within formatSniffBytes.
            const std::size_t at = 2 + 2 * i;
            if (at + 1 >= start.size() || start[at] != header[i] || start[at + 1] != '\0') return false;
        }
        return true;
    }
    if (utf8Marked(start)) start.remove_prefix(3);
    return start.substr(0, header.size()) == header;
}

std::string spiceTextOf(std::string_view bytes) {
    if (utf8Marked(bytes)) return std::string(bytes.substr(3));
    if (!utf16Marked(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    const auto unit = [&](std::size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               (static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8);
    };
    // An odd byte at the end is no whole unit and is dropped.
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        unsigned code = unit(at);
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
            unit(at + 2) < 0xE000) {
            // A surrogate pair makes one character: D83D DE00 gives 10000 + F400 + 200 = 1F600, in
            // hexadecimal. The second half is then stepped over.
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
            at += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            // Half a pair on its own is no character and becomes the replacement character.
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    return out;
}

// A step's index here is the `step` that readSpiceText takes. A file without step lines gives an
// empty list, yet reads as step 0.
std::vector<std::string> spiceSteps(std::string_view text) {
    std::vector<std::string> steps;
    TextLines lines{text};
    std::string_view line;
    while (nextLine(lines, line)) {
        if (line.substr(0, stepStart.size()) == stepStart) {
            steps.emplace_back(trimmed(line.substr(stepStart.size())));
        }
    }
    return steps;
}

void readSpiceText(std::string_view text, std::string_view trace, std::size_t step, ResponseData& data) {
    TextLines lines{text};
    std::string_view line;
    if (!nextLine(lines, line) || line.substr(0, header.size()) != header) {
        lineFault(1, "expected \"Freq.\" and a tab, then the traces' names");
    }
    // The column of the trace shown, from 1 (0 is the frequency's).
    std::size_t column = 0;
    {
        Fields names{line};
        std::string_view name;
        nextField(names, name);
        std::size_t count = 0, sameCase = 0, otherCase = 0;
        std::string all;
        while (nextField(names, name)) {
            ++count;
            name = trimmed(name);
            constexpr std::size_t namesShown = 4;
            if (count <= namesShown) all += (count > 1 ? ", " : "") + quotedField(name);
            if (count == namesShown + 1) all += ", ...";
            // Counting from 1 leaves 0 to mean not found. Of several equal names the first wins,
            // and an exact spelling beats an earlier one in another case.
            if (sameCase == 0 && name == trace) sameCase = count;
            if (otherCase == 0 && equalsIgnoringCase(name, trace)) otherCase = count;
        }
        if (count == 0) lineFault(1, "expected the traces' names after \"Freq.\"");
        column = trace.empty() ? 1 : sameCase != 0 ? sameCase : otherCase;
        if (column == 0) lineFault(1, "no trace " + quotedField(trace) + ": the traces are " + all);
    }
    PointGatherer points(data, text.size() / 8);
    std::size_t run = 0;
    bool stepped = false;
    while (nextLine(lines, line)) {
        if (line.substr(0, stepStart.size()) == stepStart) {
            // The first step line opens run 0 and each later one the next, so rows ahead of any
            // step line belong to run 0 as well. With `step` 1, the third step line makes `run` 2
            // and ends the reading.
            if (stepped) ++run;
            stepped = true;
            if (run > step) break;
            continue;
        }
        // Rows of other steps are passed over unread, so a fault in them goes unreported.
        if (run != step || plainRow(points, lines.number, line, column)) continue;
        if (trimmed(line).empty()) continue;
        Fields fields{line};
        std::string_view frequency, field;
        nextField(fields, frequency);
        std::size_t at = 0;
        while (at < column && nextField(fields, field)) ++at;
        // `at` leaves out the frequency, hence the + 1: with `column` 3, a row of a frequency and
        // one value reports 4 columns expected, 2 found.
        if (at < column) {
            lineFault(lines.number,
                      "expected " + std::to_string(column + 1) + " columns, found " + std::to_string(at + 1));
        }
        takeTrace(points, lines.number, frequency, field);
    }
    // `run` is the last run's index, or `step` + 1 after the break, so it falls short only where
    // the file ended too soon.
    if (step > run) fail("no step " + std::to_string(step + 1) + ": the file has " + std::to_string(run + 1));
    finishPoints(points);
}

}  // namespace bodeplot
