// The comparison that plotter/fp_check.h cites for naturalLogToSingle: for
// every positive finite float, the quick road (the double logarithm, unless
// it lies near a single-precision midpoint) against the extended one, bit
// for bit. Prints how many arguments took the extended road and how many
// came out differently; the status is 1 when any did.
//
//   bodeplot_log_check [threads]
//
// About 2.1 billion arguments: a few minutes on one core.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "bench/every_float.h"
#include "plotter/fp_check.h"

namespace {

using namespace bodeplot;

struct Tally {
    std::uint64_t extendedRoad = 0;
    std::uint64_t different = 0;
    std::uint32_t firstDifferent = 0;

    void operator+=(const Tally& part) {
        if (part.different != 0 && different == 0) firstDifferent = part.firstDifferent;
        extendedRoad += part.extendedRoad;
        different += part.different;
    }
};

Tally compare(std::uint32_t from, std::uint32_t to) {
    Tally tally;
    for (std::uint32_t bits = from; bits < to; ++bits) {
        const float x = std::bit_cast<float>(bits);
        const double quick = doubleLog(x);
        if (fpcheck::nearSingleMidpoint(quick, 16)) ++tally.extendedRoad;
        const float chosen = naturalLogToSingle(x, quick);
        const float extended = fpcheck::extendedLogToSingle(x);
        if (std::bit_cast<std::uint32_t>(chosen) != std::bit_cast<std::uint32_t>(extended)) {
            if (tally.different++ == 0) tally.firstDifferent = bits;
        }
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    const Tally total = tallyEveryPositiveFloat<Tally>(threadsFromArguments(argc, argv), compare);
    std::printf("arguments: %u\nextended road: %llu\ndifferent: %llu\n", infinityFloatBits - firstPositiveFloat,
                static_cast<unsigned long long>(total.extendedRoad), static_cast<unsigned long long>(total.different));
    if (total.different != 0) {
        std::printf("first different: %a\n", static_cast<double>(std::bit_cast<float>(total.firstDifferent)));
        return 1;
    }
    return 0;
}
