/*
 * Lays the figures of one response out as text to be read: a name, then indented lines of a label
 * and a figure. figuresText appends them in order to one string, through line for a single figure
 * and through table for the crossovers, which share columns. Where a figure is missing, the line
 * usually stays and says why, or names the range in which nothing was found.
 */
#include "plotter/figures_format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bodeplot {

namespace {

// Together with the indent of two spaces this puts the figures 22 characters in.
constexpr std::size_t labelWidth = 20;

std::string decibels(double value) { return screenNumber(value) + " dB"; }
std::string degrees(double value) { return screenNumber(value) + " deg"; }

void line(std::string& out, std::string_view label, std::string_view figure) {
    out += "  ";
    out += label;
    // The sizes are unsigned, so a label longer than the width would wrap the difference to a huge
    // count; the test prevents that. A label of 20 characters or more gets a single space, and its
    // figure moves right. "points" gets 14 spaces.
    out.append(labelWidth > label.size() ? labelWidth - label.size() : 1, ' ');
    out += figure;
    out += '\n';
}

// Rows of cells under one label, each column as wide as its widest cell.
void table(std::string& out, std::string_view label, const std::vector<std::vector<std::string>>& rows) {
    // The widths need a pass over all the rows before the first one can be written. They count
    // bytes, which equals characters only for plain ASCII cells.
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length: the list of widths grows to the longest row and never
        // shrinks.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    }
    bool first = true;
    for (const auto& row : rows) {
        std::string text;
        for (std::size_t c = 0; c < row.size(); ++c) {
            text += row[c];
            // Two spaces part the columns, and the last cell is not padded, so no line ends in
            // blanks. With cells of 3 and 5 characters in a column, the first is followed by 4
            // spaces and the second by 2.
            if (c + 1 < row.size()) text.append(widths[c] - row[c].size() + 2, ' ');
        }
        // Later rows have an empty label, which line pads to the full width, so their cells stay
        // under those of the first row. Without rows nothing is written, not even the label.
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

// Gives the frequency of the crossing, or one of two reasons for its absence. The argument end is
// the word for the end of the range on this side.
std::string cutoffText(const CutoffSide& side, const PointValue& peak, std::string_view end) {
    if (side.at) return screenNumber(side.at->frequency);
    // A peak exactly at the end leaves no range on this side to name, so this must come before the
    // text with two limits.
    if (side.endFrequency == peak.frequency) return "none: the peak is at the " + std::string(end) + " frequency";
    // The end lies on either side of the peak, depending on the cutoff asked for. Sorting the two
    // gives a rising range for both: with a peak at 100, an end at 10 gives 10 to 100 and an end
    // at 1000 gives 100 to 1000.
    const float low = std::min(side.endFrequency, peak.frequency), high = std::max(side.endFrequency, peak.frequency);
    return "none from " + screenNumber(low) + " to " + screenNumber(high);
}

}  // namespace

std::string figuresText(std::string_view name, const ResponseFigures& f, const std::optional<FrequencyBand>& band) {
    std::string out(name);
    out += '\n';
    line(out, "points", std::to_string(f.points) + (f.logFrequency ? ", logarithmic" : ", linear") + " frequency axis");
    if (band) {
        const auto end = [](float value) { return std::isinf(value) ? std::string("open") : screenNumber(value); };
        line(out, "band", "from " + end(band->low) + " to " + end(band->high));
    }
    // Everything below reads figures that need at least one point, so an empty response ends after
    // its name, the count and any band.
    if (f.points < 1) return out;
    // Kept for reuse: the lines that report no crossing name this range as the one covered.
    const std::string span = range(f);
    line(out, "frequency", span);
    line(out, "amplitude", "least " + atPoint(f.lowAmplitude, "dB") + ", greatest " + atPoint(f.highAmplitude, "dB"));
    line(out, "phase", "least " + atPoint(f.lowPhase, "deg") + ", greatest " + atPoint(f.highPhase, "deg"));
    line(out, "first point", atPoint(f.first, "dB"));
    line(out, "peak", atPoint(f.highAmplitude, "dB") + ", " + decibels(f.peakRise) + " above the first point");
    // The -3 dB is fixed text; the stored cutoffLevel is not read here, so a change to how that
    // level is chosen has to be made in these labels too.
    line(out, "-3 dB below peak", cutoffText(f.belowPeak, f.highAmplitude, "lowest"));
    line(out, "-3 dB above peak", cutoffText(f.abovePeak, f.highAmplitude, "highest"));

    // An empty list needs a line of its own, as table would write nothing for it.
    if (f.gainCrossovers.empty()) {
        line(out, "gain crossovers", "none from " + span);
    } else {
        std::vector<std::vector<std::string>> rows;
        for (const GainCrossover& g : f.gainCrossovers) {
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
        // The index counts within phaseCrossovers; the phase and delay margins below index
        // gainCrossovers instead.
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
        // Dereferenced without a test: the index must name a crossover that has a delay margin.
        line(out, "delay margin", screenNumber(*g.delayMargin) + " s at " + screenNumber(g.at.frequency));
    } else {
        // The margin can be missing for two reasons, told apart by whether there is a gain
        // crossover at all.
        line(out, "delay margin",
             f.gainCrossovers.empty() ? "none: no gain crossover"
                                      : "none: no gain crossover with a margin of 0 or more");
    }
    if (f.deviation) {
        const DeviationFigures& d = *f.deviation;
        line(out, "minus", d.reference);
        line(out, "peak deviation", atPoint(d.amplitude, "dB"));
        line(out, "phase deviation", atPoint(d.phase, "deg"));
        for (const LevelCrossings& level : d.crossings) {
            std::string places;
            // The separator goes before each place but the first, so the string stays empty when
            // the level is not crossed, which the line below tests.
            for (const Crossing& c : level.at) places += (places.empty() ? "" : ", ") + screenNumber(c.frequency);
            // Only levels above 0 get a plus; zero is left without a sign.
            const std::string sign = level.level > 0 ? "+" : "";
            line(out, sign + screenNumber(level.level) + " dB crossed", places.empty() ? "none from " + span : places);
        }
    }
    return out;
}

}  // namespace bodeplot
