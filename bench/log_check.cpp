// The comparison that plotter/fp_check.h cites for naturalLogToSingle: for
// every positive finite float, the quick road (the double logarithm, unless
// it lies near a single-precision midpoint) against the extended one, bit
// for bit. Prints how many arguments took the extended road and how many
// came out differently; the status is 1 when any did.
//
//   bodeplot_log_check [threads]
//
// About 2.1 billion arguments: a few minutes on one core.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "plotter/fp_check.h"

namespace {

using namespace bodeplot;

constexpr std::uint32_t firstPositive = 0x00000001u;  // the smallest subnormal
constexpr std::uint32_t infinityBits = 0x7F800000u;

struct Tally {
    std::uint64_t extendedRoad = 0;
    std::uint64_t different = 0;
    std::uint32_t firstDifferent = 0;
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
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (argc > 1) threads = static_cast<unsigned>(std::max(1L, std::strtol(argv[1], nullptr, 10)));
    // Small slices handed out in turn, so that every thread finishes at about the same time.
    constexpr std::uint32_t slice = 1u << 20;
    std::atomic<std::uint32_t> nextSlice{firstPositive};
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (;;) {
                const std::uint32_t from = nextSlice.fetch_add(slice);
                if (from >= infinityBits) return;
                const Tally part = compare(from, std::min(infinityBits, from + slice));
                Tally& tally = tallies[t];
                if (part.different != 0 && tally.different == 0) tally.firstDifferent = part.firstDifferent;
                tally.extendedRoad += part.extendedRoad;
                tally.different += part.different;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    Tally total;
    for (const Tally& tally : tallies) {
        if (tally.different != 0 && total.different == 0) total.firstDifferent = tally.firstDifferent;
        total.extendedRoad += tally.extendedRoad;
        total.different += tally.different;
    }
    std::printf("arguments: %u\nextended road: %llu\ndifferent: %llu\n", infinityBits - firstPositive,
                static_cast<unsigned long long>(total.extendedRoad), static_cast<unsigned long long>(total.different));
    if (total.different != 0) {
        std::printf("first different: %a\n", static_cast<double>(std::bit_cast<float>(total.firstDifferent)));
        return 1;
    }
    return 0;
}
