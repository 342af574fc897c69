// The software extended logarithm (numeric/soft_extended.h) for every
// positive finite float: bit for bit against libquadmath's 113-bit
// logarithm rounded to 64 bits (the correctly rounded result but for a
// double rounding, which is vanishingly rare), and against the hardware's
// (fyl2x, which is not correctly rounded: it may be a unit off), its
// rounding to single precision and the program's logarithm
// (naturalLogToSingle: the double one unless it lies near a single-precision
// midpoint) done with either. Prints the counts; the status is 1 when any
// result differs from the reference, or any single-precision one differs;
// the count of 80-bit results a unit away from the hardware's is shown.
//
//   bodeplot_soft_log_check [threads]
//
// About 2.1 billion arguments: a minute or two on a dozen cores.
#include <bit>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <quadmath.h>

#include "bench/every_float.h"
#include "numeric/soft_extended.h"
#include "plotter/fp_check.h"

namespace {

using namespace bodeplot;

struct Tally {
    std::uint64_t referenceDifferent = 0;  // the 80-bit results against the reference
    std::uint64_t extendedDifferent = 0;   // the 80-bit results against the hardware's
    std::uint64_t storedDifferent = 0;     // rounded to single precision
    std::uint64_t roadDifferent = 0;       // the program's logarithm
    std::uint64_t extendedRoad = 0;
    std::uint32_t firstDifferent = 0;
};

std::uint64_t failures(const Tally& t) { return t.referenceDifferent + t.storedDifferent + t.roadDifferent; }

void operator+=(Tally& tally, const Tally& part) {
    if (failures(tally) == 0 && failures(part) != 0) tally.firstDifferent = part.firstDifferent;
    tally.referenceDifferent += part.referenceDifferent;
    tally.extendedDifferent += part.extendedDifferent;
    tally.storedDifferent += part.storedDifferent;
    tally.roadDifferent += part.roadDifferent;
    tally.extendedRoad += part.extendedRoad;
}

void record(Tally& t, std::uint32_t bits, std::uint64_t Tally::*count) {
    if (count != &Tally::extendedDifferent && failures(t) == 0) t.firstDifferent = bits;
    ++(t.*count);
}

bool sameBits(SoftExtended a, SoftExtended b) {
    return a.significand == b.significand && a.signExponent == b.signExponent;
}

Tally compare(std::uint32_t from, std::uint32_t to) {
    Tally tally;
    for (std::uint32_t bits = from; bits < to; ++bits) {
        const float x = std::bit_cast<float>(bits);
        const long double hardware = std::log(static_cast<long double>(x));
        const SoftExtended software = soft::log(SoftExtended{x});
        const SoftExtended hardwareBits = soft::fromLongDouble(hardware);
        if (!sameBits(hardwareBits, software)) {
            record(tally, bits, &Tally::extendedDifferent);
            // More than a unit off counts as a failure: neighbours share the exponent here.
            const std::uint64_t a = hardwareBits.significand, b = software.significand;
            if (hardwareBits.signExponent != software.signExponent || (a > b ? a - b : b - a) > 1) {
                record(tally, bits, &Tally::referenceDifferent);
            }
        }
        const auto reference = static_cast<long double>(logq(static_cast<__float128>(x)));
        if (!sameBits(soft::fromLongDouble(reference), software)) record(tally, bits, &Tally::referenceDifferent);
        if (std::bit_cast<std::uint32_t>(static_cast<float>(hardware)) !=
            std::bit_cast<std::uint32_t>(static_cast<float>(software))) {
            record(tally, bits, &Tally::storedDifferent);
        }
        const double quick = doubleLog(x);
        float softRoad = static_cast<float>(quick);
        if (fpcheck::nearSingleMidpoint(quick, 16)) {
            ++tally.extendedRoad;
            softRoad = static_cast<float>(software);
        }
        if (std::bit_cast<std::uint32_t>(softRoad) != std::bit_cast<std::uint32_t>(naturalLogToSingle(x, quick))) {
            record(tally, bits, &Tally::roadDifferent);
        }
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned threads = threadsFromArguments(argc, argv);
    const auto start = std::chrono::steady_clock::now();
    const Tally total = tallyEveryPositiveFloat<Tally>(threads, compare);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "arguments: %u\n"
        "extended results different from the reference: %" PRIu64
        "\n"
        "extended results a unit off the hardware's: %" PRIu64
        "\n"
        "stored to single different from the hardware's: %" PRIu64
        "\n"
        "extended road: %" PRIu64
        "\n"
        "program's logarithm different: %" PRIu64
        "\n"
        "%.1f s on %u threads\n",
        infinityFloatBits - firstPositiveFloat, total.referenceDifferent, total.extendedDifferent,
        total.storedDifferent, total.extendedRoad, total.roadDifferent, seconds, threads);
    if (failures(total) != 0) {
        std::printf("first different: %a\n", static_cast<double>(std::bit_cast<float>(total.firstDifferent)));
        return 1;
    }
    return 0;
}
