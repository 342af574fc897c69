/*
 * Turns the figures of one response into a single JSON object followed by a newline. figuresJson
 * adds the members in a fixed order, and the helpers before it each return a complete JSON value
 * as text, so nested objects and lists are built from the inside out by joining strings. A figure
 * that does not exist is written as null under its usual key, while the band and the deviation are
 * left out altogether when absent.
 */
#include "plotter/figures_format.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/utf8.h"

namespace bodeplot {

namespace {

// Decodes the text one character at a time and writes it again as a quoted JSON string, so that
// the output is well-formed even where the input bytes are not. The loop advances by the length
// the decoder reports and so depends on that being at least 1, also for bytes that decode to no
// character.
std::string jsonString(std::string_view text) {
    std::string out = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const Utf8Character c = decodeUtf8(p, end);
        p += c.length;
        // Bytes without a code become U+FFFD, the replacement character, instead of ending the
        // output or vanishing from it.
        std::uint32_t code = c.code.value_or(0xFFFD);
        // Surrogates and values past 0x10FFFF are no Unicode characters and have no valid UTF-8
        // form, so they are replaced in the same way.
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) code = 0xFFFD;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 0x20 || code == 0x7F) {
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
    // Holds the opening brace from the start, so a length above 1 means that a member is already
    // there and a comma is due.
    std::string text = "{";
    // The key is copied without escaping and must need none. The value must already be JSON: a
    // string has to come with its quotes, a missing figure as null.
    JsonObject& add(std::string_view key, const std::string& value) {
        if (text.size() > 1) text += ',';
        text += '"';
        text += key;
        text += "\":";
        text += value;
        return *this;
    }
    // Returns a new string and leaves the stored text open, so a chain on a temporary JsonObject
    // can safely end here. Without members the result is {}.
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

// The index must be a position in the very list passed with it; it is not checked against the
// size. The function given as value picks which margin of that crossing is written, and it is
// called only when there is an index.
std::string marginJson(const std::optional<std::size_t>& index, const auto& list, auto value) {
    if (!index) return "null";
    const auto& crossing = list[*index];
    return JsonObject{}
        .add("value", doubleJson(value(crossing)))
        .add("frequency", doubleJson(crossing.at.frequency))
        .done();
}

// Uses the same length test for commas as JsonObject. An empty list gives [], not null.
template <class T, class Write>
std::string jsonList(const std::vector<T>& list, Write write) {
    std::string out = "[";
    for (const T& item : list) {
        if (out.size() > 1) out += ',';
        out += write(item);
    }
    return out + "]";
}

// Only a crossing that was found has a frequency; the end of the range searched is not written in
// its place.
std::string cutoffJson(const CutoffSide& side) { return side.at ? doubleJson(side.at->frequency) : "null"; }

}  // namespace

std::string figuresJson(std::string_view name, const ResponseFigures& f, const std::optional<FrequencyBand>& band) {
    JsonObject o;
    o.add("file", jsonString(name));
    if (band) {
        // JSON has no infinity, so an open end of the band is written as null. A band of 10 and up
        // thus has a low of 10 and a high of null.
        const auto end = [](float value) { return std::isinf(value) ? std::string("null") : floatJson(value); };
        o.add("band", JsonObject{}.add("low", end(band->low)).add("high", end(band->high)).done());
    }
    o.add("points", std::to_string(f.points));
    o.add("axis", f.logFrequency ? "\"log\"" : "\"linear\"");
    // Without a point there is no least, greatest or first value to report, so the members that
    // depend on one turn to null together while their keys stay.
    const bool any = f.points >= 1;
    o.add("frequency",
          any ? JsonObject{}.add("low", floatJson(f.lowFrequency)).add("high", floatJson(f.highFrequency)).done()
              : "null");
    o.add("amplitude",
          any ? JsonObject{}.add("low", pointJson(f.lowAmplitude)).add("high", pointJson(f.highAmplitude)).done()
              : "null");
    o.add("phase",
          any ? JsonObject{}.add("low", pointJson(f.lowPhase)).add("high", pointJson(f.highPhase)).done() : "null");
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
    // The crossover lists need no test for points, as an empty list is valid by itself. A
    // crossover without a delay margin stays listed, with null for that member.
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
    // Gain margins belong to phase crossovers, and phase and delay margins to gain crossovers.
    // Each index has to be paired with its own list.
    o.add("gain_margin",
          marginJson(f.gainMargin, f.phaseCrossovers, [](const PhaseCrossover& p) { return p.gainMargin; }));
    o.add("phase_margin",
          marginJson(f.phaseMargin, f.gainCrossovers, [](const GainCrossover& g) { return g.phaseMargin; }));
    // The dereference relies on f.delayMargin naming only a crossover that has a delay margin.
    o.add("delay_margin",
          marginJson(f.delayMargin, f.gainCrossovers, [](const GainCrossover& g) { return *g.delayMargin; }));
    if (f.deviation) {
        const DeviationFigures& d = *f.deviation;
        // The key of the value is a parameter, since the two peaks differ in nothing else.
        const auto extreme = [](std::string_view what, const PointValue& p) {
            return JsonObject{}
                .add(what, floatJson(p.value))
                .add("frequency", floatJson(p.frequency))
                .add("point", std::to_string(p.point))
                .done();
        };
        // A level that is never crossed keeps its entry, with an empty list of frequencies.
        o.add("deviation", JsonObject{}
                               .add("minus", jsonString(d.reference))
                               .add("peak", extreme("amplitude", d.amplitude))
                               .add("phase_peak", extreme("phase", d.phase))
                               .add("crossings", jsonList(d.crossings,
                                                          [](const LevelCrossings& level) {
                                                              return JsonObject{}
                                                                  .add("level", doubleJson(level.level))
                                                                  .add("frequencies",
                                                                       jsonList(level.at,
                                                                                [](const Crossing& c) {
                                                                                    return doubleJson(c.frequency);
                                                                                }))
                                                                  .done();
                                                          }))
                               .done());
    }
    return o.done() + "\n";
}

}  // namespace bodeplot
