#pragma once
// Every positive finite float through a comparison, on every core: the
// arguments are handed out in small slices in turn, so that every thread
// finishes at about the same time. Tally is a record with `+=`, which adds
// a later slice's counts (and keeps the first difference found).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace bodeplot {

inline constexpr std::uint32_t firstPositiveFloat = 0x00000001u;  // the smallest subnormal
inline constexpr std::uint32_t infinityFloatBits = 0x7F800000u;

// The threads the first argument asks for, every core without it.
inline unsigned threadsFromArguments(int argc, char** argv) {
    if (argc > 1) return static_cast<unsigned>(std::max(1L, std::strtol(argv[1], nullptr, 10)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// `compare(from, to)` gives the Tally of the float bit patterns from..to-1.
template <class Tally, class Compare>
Tally tallyEveryPositiveFloat(unsigned threads, Compare compare) {
    constexpr std::uint32_t slice = 1u << 20;
    std::atomic<std::uint32_t> nextSlice{firstPositiveFloat};
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (;;) {
                const std::uint32_t from = nextSlice.fetch_add(slice);
                if (from >= infinityFloatBits) return;
                tallies[t] += compare(from, std::min(infinityFloatBits, from + slice));
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    Tally total;
    for (const Tally& tally : tallies) total += tally;
    return total;
}

}  // namespace bodeplot
