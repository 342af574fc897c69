/*
 * Writes a response's computed figures as aligned lines for people or as one JSON object, and its
 * points as CSV rows. JSON and CSV numbers go through writeShortest, whose digits read back as the
 * same value, while the text for people goes through screenNumber, which narrows to single
 * precision where the value fits. The text is built from line and table, the JSON from JsonObject,
 * which joins values that are already JSON. Margins arrive as indices into the crossover lists, so
 * both forms look them up there. With no points both leave the remaining single values unread.
 */
#include "plotter/figures_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "screen/number_form.h"
#include "core/utf8.h"

namespace bodeplot {

namespace {

// The shortest text of a finite value that reads back as the same value,
// from `out` on, before `end` (room for 15 characters at least); the end
// of it.
// std::to_chars where the C++ library has it for floating point.
// Elsewhere (the page's library) the same by printf: the fewest digits
// that read back, written plain or in scientific notation, whichever is
// shorter (plain of equals), as std::to_chars chooses.
template <class T>
char* writeShortest(char* out, char* end, T value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // The error code is not looked at: with too little room ptr would be `end` and the text
    // unusable, so the caller must bring enough room.
    return std::to_chars(out, end, value).ptr;
#else
    const auto room = static_cast<std::size_t>(end - out);
    const auto readBack = [](const char* text) {
        // A float is read with strtof rather than strtod and a cast, which would round twice and
        // could land on a neighbouring value.
        return sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                          : static_cast<T>(std::strtod(text, nullptr));
    };
    char scientific[40];
    int digits = 1;
    // Tries 1 digit, then 2, and so on. max_digits10 (9 for float, 17 for double) is always enough
    // to read back, so that count needs no test and is simply written after the loop.
    for (; digits < std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack(scientific) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char plain[400];
    // The decimals that keep the same digits in plain form: 0.1 has 1 digit and exponent -1, so 1
    // - 1 + 1 = 1 decimal, "0.1", which beats "1e-01". For 1e10 the count is 0 and "10000000000"
    // loses to "1e+10". The 400 characters hold the longest cases, about 309 digits before the
    // point or some 340 after it.
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    const char* text = std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
    // Cut to the room left, so the copy never passes `end`. No terminating zero is written; the
    // returned pointer alone marks the end.
    const std::size_t length = std::min(std::strlen(text), room);
    std::memcpy(out, text, length);
    return out + length;
#endif
}

// JSON has no spelling for NaN or infinity, hence "null". The 40 characters are ample for the
// longest double, 24 characters as in -2.2250738585072014e-308.
template <class T>
std::string shortest(T value) {
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    return std::string(buffer, writeShortest(buffer, buffer + sizeof buffer, value));
}

// ----- text for people -------------------------------------------------------

constexpr std::size_t labelWidth = 20;

std::string decibels(double value) { return screenNumber(value) + " dB"; }
std::string degrees(double value) { return screenNumber(value) + " deg"; }

// Pads the label to labelWidth, so figures start in one column: "points" (6) gets 14 blanks. A
// label of 20 or more still gets one blank, which also keeps the subtraction from wrapping below
// zero.
void line(std::string& out, std::string_view label, std::string_view figure) {
    out += "  ";
    out += label;
    out.append(labelWidth > label.size() ? labelWidth - label.size() : 1, ' ');
    out += figure;
    out += '\n';
}

// Rows of cells under one label, each column as wide as its widest cell.
void table(std::string& out, std::string_view label, const std::vector<std::vector<std::string>>& rows) {
    // A first pass over the rows finds the widths, since padding the first row already needs the
    // widest cell of the last. Widths count bytes, which matches what is seen as long as the cells
    // are ASCII.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    bool first = true;
    for (const auto& row : rows) {
        std::string text;
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            // Two blanks part the columns: in a column 8 wide, "f 100" gets 8 - 5 + 2 = 5. The
            // last cell is not padded, so lines have no trailing blanks.
            if (c + 1 < row.size()) text.append(widths[c] - row[c].size() + 2, ' ');
        }
        // Later rows pass an empty label, which line pads to the full column, so their cells stay
        // under the first row's.
        line(out, first ? label : "", text);
        first = false;
    }
}

std::string range(const ResponseFigures& f) {
    return screenNumber(f.lowFrequency) + " to " + screenNumber(f.highFrequency);
}

std::string atPoint(const PointValue& p, std::string_view unit) {
    return screenNumber(p.value) + " " + std::string(unit) + " at " + screenNumber(p.frequency);
}

// Without a crossing it tells two cases apart: the walk ended at the peak's own frequency, so that
// side has no range to search, or the amplitude stayed above the level over a range, which is then
// named.
std::string cutoffText(const CutoffSide& side, const PointValue& peak, std::string_view end) {
    if (side.at) return screenNumber(side.at->frequency);
    if (side.endFrequency == peak.frequency) return "none: the peak is at the " + std::string(end) + " frequency";
    // The walk ends below the peak on one side and above it on the other; ordering the two lets
    // one sentence serve both. A peak at 100 with the walk ending at 10 gives "none from 10 to
    // 100".
    const float low = std::min(side.endFrequency, peak.frequency), high = std::max(side.endFrequency, peak.frequency);
    return "none from " + screenNumber(low) + " to " + screenNumber(high);
}

// ----- JSON ---------------------------------------------------------------------

void appendUtf8(std::string& out, std::uint32_t code) {
    // The first byte carries the length mark and the top bits, each following byte six more bits
    // under 0x80. U+00E9 becomes C3 A9, and U+FFFD becomes EF BF BD. Surrogates and codes above
    // 0x10FFFF must be replaced before the call.
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes and encodes again instead of copying bytes, so broken input cannot reach the JSON. The
// loop advances by the decoder's length and relies on it being at least 1.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Character c = decodeUtf8(p, end);
        p += c.length;
        std::uint32_t code = c.code.value_or(0xFFFD);
        // Surrogates and codes beyond Unicode's range have no valid UTF-8 form, so they are
        // replaced as undecodable bytes are.
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 0x20 || code == 0x7F) {
            // JSON forbids raw control characters in strings; 0x7F is escaped as well, though JSON
            // would allow it. The code is below 0x80 here, so two hex digits suffice: a line feed,
            // 0x0A, ends in 000a.
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[code >> 4];
            out += hex[code & 0xF];
        } else {
            appendUtf8(out, code);
        }
    }
    return out + "\"";
}

// One object's members, written in order.
struct JsonObject {
    // Values are inserted as they are, so they must already be JSON, with text passed through
    // jsonString first; keys are not escaped either. add returns the object itself for chaining,
    // and done adds the closing brace to a copy.
    std::string text = "{";
    JsonObject& add(std::string_view key, const std::string& value) {
        // Only the opening brace makes the length 1, so a longer text means a member came before
        // and a comma is due.
        if (text.size() > 1) text += ',';
        text += '"';
        text += key;
        text += "\":";
        text += value;
        return *this;
    }
    std::string done() const { return text + "}"; }
};

std::string jsonNumber(const std::optional<double>& value) { return value ? doubleJson(*value) : "null"; }

std::string pointJson(const PointValue& p) {
    return JsonObject{}
        .add("value", floatJson(p.value))
        .add("frequency", floatJson(p.frequency))
        .add("point", std::to_string(p.point))
        .done();
}

// Looks the margin up in its list and pairs it with that crossing's frequency. `value` picks the
// member to report, so one function serves both kinds of crossover; the index must have been made
// for the list passed.
std::string marginJson(const std::optional<std::size_t>& index, const auto& list, auto value) {
    if (!index) return "null";
    const auto& crossing = list[*index];
    return JsonObject{}.add("value", doubleJson(value(crossing))).add("frequency", doubleJson(crossing.at.frequency)).done();
}

template <class T, class Write>
std::string jsonList(const std::vector<T>& list, Write write) {
    std::string out = "[";
    for (const T& item : list) {
        if (out.size() > 1) out += ',';
        out += write(item);
    }
    return out + "]";
}

std::string cutoffJson(const CutoffSide& side) { return side.at ? doubleJson(side.at->frequency) : "null"; }

}  // namespace

std::string floatJson(float value) { return shortest(value); }
std::string doubleJson(double value) { return shortest(value); }

std::string screenNumber(float value) {
    std::string text = formatNumber(value);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}

// Doubles within single range are narrowed so they read like the file's own values; one as small
// as 1e-50 becomes 0. NaN fails the first comparison and, like infinity, ends as "none". A larger
// value such as 1e39 is written directly as "1E+39", since the cast could not hold it.
std::string screenNumber(double value) {
    if (std::abs(value) <= std::numeric_limits<float>::max()) return screenNumber(static_cast<float>(value));
    if (!std::isfinite(value)) return "none";
    char buffer[40];
    const int length = std::snprintf(buffer, sizeof buffer, "%.7G", value);
    return std::string(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

std::string figuresText(std::string_view name, const ResponseFigures& f) {
    std::string out(name);
    out += '\n';
    line(out, "points", std::to_string(f.points) + (f.logFrequency ? ", logarithmic" : ", linear") + " frequency axis");
    // The remaining fields hold values only with at least one point, so nothing past the count may
    // be printed without one.
    if (f.points < 1) return out;
    const std::string span = range(f);
    line(out, "frequency", span);
    line(out, "amplitude", "least " + atPoint(f.lowAmplitude, "dB") + ", greatest " + atPoint(f.highAmplitude, "dB"));
    line(out, "phase", "least " + atPoint(f.lowPhase, "deg") + ", greatest " + atPoint(f.highPhase, "deg"));
    line(out, "first point", atPoint(f.first, "dB"));
    line(out, "peak", atPoint(f.highAmplitude, "dB") + ", " + decibels(f.peakRise) + " above the first point");
    line(out, "-3 dB below peak", cutoffText(f.belowPeak, f.highAmplitude, "lowest"));
    line(out, "-3 dB above peak", cutoffText(f.abovePeak, f.highAmplitude, "highest"));

    if (f.gainCrossovers.empty()) {
        line(out, "gain crossovers", "none from " + span);
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const GainCrossover& g : f.gainCrossovers) {
            // The delay margin is missing at a frequency of 0 or below, so it is tested before it
            // is read.
            rows.push_back({"f " + screenNumber(g.at.frequency), "phase " + degrees(g.phase),
                            "phase margin " + degrees(g.phaseMargin),
                            "delay margin " + (g.delayMargin ? screenNumber(*g.delayMargin) + " s" : "none")});
        }
        table(out, f.gainCrossovers.size() == 1 ? "gain crossover" : "gain crossovers", rows);
    }
    if (f.phaseCrossovers.empty()) {
        line(out, "phase crossovers", "none from " + span);
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const PhaseCrossover& p : f.phaseCrossovers) {
            rows.push_back({"f " + screenNumber(p.at.frequency), "phase " + degrees(p.phase),
                            "amplitude " + decibels(p.amplitude), "gain margin " + decibels(p.gainMargin)});
        }
        table(out, f.phaseCrossovers.size() == 1 ? "phase crossover" : "phase crossovers", rows);
    }

    if (f.gainMargin) {
        // The gain margin is read where the phase crosses, so its index belongs to
        // phaseCrossovers; the phase and delay margins index gainCrossovers. Swapping the lists
        // would read a wrong entry or run past the end.
        const PhaseCrossover& p = f.phaseCrossovers[*f.gainMargin];
        line(out, "gain margin", decibels(p.gainMargin) + " at " + screenNumber(p.at.frequency));
    } else {
        line(out, "gain margin", "none: no phase crossover");
    }
    if (f.phaseMargin) {
        const GainCrossover& g = f.gainCrossovers[*f.phaseMargin];
        line(out, "phase margin", degrees(g.phaseMargin) + " at " + screenNumber(g.at.frequency));
    } else {
        line(out, "phase margin", "none: no gain crossover");
    }
    if (f.delayMargin) {
        const GainCrossover& g = f.gainCrossovers[*f.delayMargin];
        line(out, "delay margin", screenNumber(*g.delayMargin) + " s at " + screenNumber(g.at.frequency));
    } else {
        // Two reasons are told apart. A crossover at phase -200 has a phase margin of -20 and so a
        // negative delay margin: it stands in the table above but does not count as the smallest
        // here.
        line(out, "delay margin",
             f.gainCrossovers.empty() ? "none: no gain crossover" : "none: no gain crossover with a margin of 0 or more");
    }
    return out;
}

// The same members are written in the same order whatever the data holds: without points the
// single values are null, while the crossover lists are written as arrays, "[]" when empty.
// Readers can thus rely on each key being there.
std::string figuresJson(std::string_view name, const ResponseFigures& f) {
    JsonObject o;
    o.add("file", jsonString(name));
    o.add("points", std::to_string(f.points));
    o.add("axis", f.logFrequency ? "\"log\"" : "\"linear\"");
    const bool any = f.points >= 1;
    o.add("frequency", any ? JsonObject{}.add("low", floatJson(f.lowFrequency)).add("high", floatJson(f.highFrequency)).done()
                           : "null");
    o.add("amplitude", any ? JsonObject{}.add("low", pointJson(f.lowAmplitude)).add("high", pointJson(f.highAmplitude)).done()
                           : "null");
    o.add("phase", any ? JsonObject{}.add("low", pointJson(f.lowPhase)).add("high", pointJson(f.highPhase)).done()
                       : "null");
    o.add("first_amplitude", any ? floatJson(f.first.value) : "null");
    o.add("peak", any ? JsonObject{}
                            .add("amplitude", floatJson(f.highAmplitude.value))
                            .add("frequency", floatJson(f.highAmplitude.frequency))
                            .add("point", std::to_string(f.highAmplitude.point))
                            .add("rise", doubleJson(f.peakRise))
                            .done()
                      : "null");
    o.add("cutoff", any ? JsonObject{}
                              .add("level", doubleJson(f.cutoffLevel))
                              .add("below", cutoffJson(f.belowPeak))
                              .add("above", cutoffJson(f.abovePeak))
                              .done()
                        : "null");
    o.add("gain_crossovers", jsonList(f.gainCrossovers, [](const GainCrossover& g) {
              return JsonObject{}
                  .add("frequency", doubleJson(g.at.frequency))
                  .add("phase", doubleJson(g.phase))
                  .add("phase_margin", doubleJson(g.phaseMargin))
                  .add("delay_margin", jsonNumber(g.delayMargin))
                  .done();
          }));
    o.add("phase_crossovers", jsonList(f.phaseCrossovers, [](const PhaseCrossover& p) {
              return JsonObject{}
                  .add("frequency", doubleJson(p.at.frequency))
                  .add("phase", doubleJson(p.phase))
                  .add("amplitude", doubleJson(p.amplitude))
                  .add("gain_margin", doubleJson(p.gainMargin))
                  .done();
          }));
    o.add("gain_margin", marginJson(f.gainMargin, f.phaseCrossovers, [](const PhaseCrossover& p) { return p.gainMargin; }));
    o.add("phase_margin", marginJson(f.phaseMargin, f.gainCrossovers, [](const GainCrossover& g) { return g.phaseMargin; }));
    // Dereferenced without a test: the index may only name a crossover whose delay margin exists,
    // as it does when it was chosen among margins of 0 or more.
    o.add("delay_margin", marginJson(f.delayMargin, f.gainCrossovers, [](const GainCrossover& g) { return *g.delayMargin; }));
    return o.done() + "\n";
}

namespace {

// The header line, and the most a point's line takes: three numbers of at
// most 15 characters, two commas and LF.
constexpr std::string_view csvHeader = "frequency,amplitude_db,phase_deg\n";
// The 15 characters are a sign, nine digits, a point and a four-character exponent such as e-38.
// The buffer in pointsCsv is sized by this, so a further column or a wider number type must raise
// it.
constexpr std::size_t csvLineMax = 48;

// Lines `first` to `last` written from `out` on; the end of what was written.
char* writeCsvLines(char* out, const ResponseData& data, int first, int last) {
    for (int i = first; i <= last; ++i) {
        // Points count from 1 and the arrays are read at that same number, so index 0 is not
        // written.
        const auto k = static_cast<std::size_t>(i);
        // Set once, before the line's first number, as the limit for all three. The third starts
        // at most 15 + 1 + 15 + 1 = 32 characters in, which leaves 16, enough for its 15.
        char* const end = out + csvLineMax;
        out = writeShortest(out, end, data.frequency[k]);
        *out++ = ',';
        out = writeShortest(out, end, data.amplitude[k]);
        *out++ = ',';
        out = writeShortest(out, end, data.phase[k]);
        *out++ = '\n';
    }
    return out;
}

}  // namespace

std::string pointsCsv(const ResponseData& data, int points) {
    // A negative count becomes 0 and one too large becomes what is stored, so the arrays are not
    // read past their points. clamp needs its bounds in order, so storedPoints must not be
    // negative.
    const int n = std::clamp(points, 0, storedPoints(data));
    // Room for the longest possible lines is taken at once, so writing needs no growth and the raw
    // pointer stays valid: 1000 points take 33 + 48000 characters.
    std::string out(csvHeader.size() + static_cast<std::size_t>(n) * csvLineMax, '\0');
    std::copy(csvHeader.begin(), csvHeader.end(), out.begin());
    const char* end = writeCsvLines(out.data() + csvHeader.size(), data, 1, n);
    // Cuts off the unused room, which would otherwise stay as zero bytes at the end. With no
    // points the writer returns its start, and the header alone remains.
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

}  // namespace bodeplot
