// The software extended format (numeric/soft_extended.h) against the
// hardware's long double, bit for bit, for every operation the program
// uses: random operands of every class and constructed ones (ties at every
// rounding, cancellation, subnormal results, overflow, huge and tiny
// exponents, integers at their limits, decimal ties). Prints per operation
// how many operands were compared and how many came out differently; the
// status is 1 when any did. Not a test: it takes a while.
//
//   bodeplot_extended_check [millions of operands per operation] [threads]
#include <quadmath.h>
#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "numeric/soft_extended.h"

static_assert(LDBL_MANT_DIG == 64, "the hardware side needs the x86 extended format");

namespace {

using namespace bodeplot;
using soft::fromLongDouble;
using soft::toLongDouble;

struct Random {
    std::uint64_t state;
    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
};

SoftExtended make(bool negative, unsigned exponent, std::uint64_t significand) {
    return SoftExtended::fromBits(static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | exponent), significand);
}

// A significand with its integer bit and a few interesting shapes.
std::uint64_t randomSignificand(Random& r) {
    const std::uint64_t top = std::uint64_t{1} << 63;
    switch (r.below(8)) {
        case 0: return top;
        case 1: return ~std::uint64_t{0};
        case 2: return top | (r.next() >> (1 + r.below(63)));  // few low bits
        case 3: {                                              // few high bits: exact ties
            const std::uint64_t bits = r.next() | top;
            return bits & ~((std::uint64_t{1} << r.below(64)) - 1);
        }
        case 4: return top | r.below(4);
        case 5: return ~std::uint64_t{0} - r.below(4);
        default: return r.next() | top;
    }
}

// Any value of the format, in its defined encodings.
SoftExtended randomExtended(Random& r) {
    const bool negative = r.next() & 1;
    switch (r.below(12)) {
        case 0: return make(negative, 0, 0);
        case 1: return make(negative, 0x7FFF, std::uint64_t{1} << 63);
        case 2: {  // a NaN: quiet, or signalling with a nonzero payload
            std::uint64_t payload = r.next() >> 2;
            if (r.next() & 1)
                payload |= std::uint64_t{1} << 62;
            else if (payload == 0)
                payload = 1;
            return make(negative, 0x7FFF, (std::uint64_t{1} << 63) | payload);
        }
        case 3:
        case 4: {  // subnormal
            std::uint64_t m = r.next() >> (1 + r.below(63));
            if (m == 0) m = 1;
            return make(negative, 0, m);
        }
        default: break;
    }
    // Each draw in its own statement, so that every compiler draws the same operands.
    const std::uint64_t m = randomSignificand(r);
    switch (r.below(10)) {
        case 0: return make(negative, 1 + r.below(4), m);
        case 1: return make(negative, 0x7FFE - r.below(4), m);
        case 2:
        case 3:
        case 4: return make(negative, 16383 - 70 + r.below(140), m);  // near 1 and integers
        case 5: return make(negative, 16383 - 16500 / 2 + r.below(16500), m);
        default: return make(negative, 1 + r.below(0x7FFE), m);
    }
}

// A second operand related to the first: cancellation, ties of alignment,
// equal and opposite values, and exponents that meet the range's ends.
SoftExtended relatedExtended(Random& r, SoftExtended a) {
    const unsigned e = a.signExponent & 0x7FFF;
    const bool negative = r.next() & 1;
    auto clampExponent = [](long v) { return static_cast<unsigned>(std::clamp(v, 1L, 0x7FFEL)); };
    const std::uint64_t m = randomSignificand(r);
    const auto spread = static_cast<long>(r.below(130));
    switch (r.below(8)) {
        case 0: return a;
        case 1: return make(!(a.signExponent & 0x8000), e, a.significand);
        case 2: {  // nearly equal: cancellation
            const std::uint64_t near = a.significand + spread % 9 - 4;
            const std::uint64_t top = std::uint64_t{1} << 63;
            return make(negative, e, e == 0 ? near & ~top : near | top);
        }
        case 3: {  // exactly half an ulp (or near it) of a after alignment
            const long shift = 62 + spread % 5;
            const std::uint64_t half = (std::uint64_t{1} << 63) | (spread % 7 < 2 ? spread % 7 + 1 : 0);
            return make(negative, clampExponent(static_cast<long>(e) - shift), half);
        }
        case 4: return make(negative, clampExponent(static_cast<long>(e) - spread), m);
        // Products and quotients near the range's ends.
        case 5: return make(negative, clampExponent(0x7FFE - static_cast<long>(e) + 16383 - spread % 3), m);
        case 6: return make(negative, clampExponent(16383 * 2 - static_cast<long>(e) - 64 + spread), m);
        default: return randomExtended(r);
    }
}

bool sameBits(SoftExtended s, long double h) {
    const SoftExtended hs = fromLongDouble(h);
    return hs.signExponent == s.signExponent && hs.significand == s.significand;
}

struct Tally {
    std::uint64_t compared = 0;
    std::uint64_t different = 0;
    std::string first;
};

// What the operands of the arithmetic came to: how often the hard cases
// were met.
struct Cases {
    std::uint64_t ties = 0;          // an exact sum or product half way between two values
    std::uint64_t subnormal = 0;     // a nonzero result below the normal range
    std::uint64_t overflow = 0;      // finite operands, an infinite result
    std::uint64_t cancellation = 0;  // a difference of nonzero values, zero or many bits lost
    std::uint64_t special = 0;       // an infinity or a NaN among the operands
};

// Whether the exact value m x 2^k (m nonzero) lies half way between two
// values of 64 significant bits (the normal case).
bool isTie(soft::Wide m) {
    m <<= soft::leadingZeros(m);
    return static_cast<std::uint64_t>(m) == std::uint64_t{1} << 63;
}

void classify(Cases& cases, SoftExtended a, SoftExtended b) {
    using soft::Wide;
    if (soft::isSpecial(a) || soft::isSpecial(b)) {
        ++cases.special;
        return;
    }
    for (const SoftExtended r : {a + b, a - b, a * b, a / b}) {
        if (soft::biasedExponent(r) == 0 && !soft::isZero(r)) ++cases.subnormal;
        if (soft::isInfinity(r)) ++cases.overflow;
    }
    if (soft::isZero(a) || soft::isZero(b)) return;
    const Wide product = static_cast<Wide>(a.significand) * b.significand;
    if (isTie(product)) ++cases.ties;
    const int ea = soft::effectiveExponent(a), eb = soft::effectiveExponent(b);
    const int shift = ea > eb ? ea - eb : eb - ea;
    const Wide larger = static_cast<Wide>(ea >= eb ? a.significand : b.significand) << 63;
    const Wide smaller = static_cast<Wide>(ea >= eb ? b.significand : a.significand) << 63;
    if (shift < 128 && (shift == 0 || (smaller << (128 - shift)) == 0)) {  // aligned without loss
        const Wide sum = larger + (smaller >> shift);
        const Wide difference = larger > (smaller >> shift) ? larger - (smaller >> shift) : (smaller >> shift) - larger;
        if (isTie(sum)) ++cases.ties;
        if (difference != 0 && isTie(difference)) ++cases.ties;
        if (difference == 0 || soft::leadingZeros(difference) > 8) ++cases.cancellation;
    }
}

std::string show(SoftExtended x) {
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016" PRIx64, x.signExponent, x.significand);
    return text;
}

void note(Tally& t, bool same, const std::string& what) {
    ++t.compared;
    if (!same && t.different++ == 0) t.first = what;
}

// Keeps the hardware from folding or reordering its side.
template <class T>
T opaque(T v) {
    volatile T copy = v;
    return copy;
}

// The six comparisons' outcomes as bits.
template <class T>
[[gnu::noinline]] unsigned comparisons(T a, T b) {
    return (a == b ? 1u : 0u) | (a != b ? 2u : 0u) | (a < b ? 4u : 0u) | (a <= b ? 8u : 0u) | (a > b ? 16u : 0u) |
           (a >= b ? 32u : 0u);
}

enum Check {
    add,
    subtract,
    multiply,
    divide,
    compare,
    fromFloat,
    fromDouble,
    toFloat,
    toDouble,
    fromInt64,
    fromUint64,
    truncate,
    llrint,
    rint,
    round,
    abs,
    negate,
    logarithm,
    logarithmHardware,
    decimal,
    checkCount
};
const char* const checkNames[] = {"add",
                                  "subtract",
                                  "multiply",
                                  "divide",
                                  "compare (== != < <= > >=)",
                                  "from float",
                                  "from double",
                                  "to float",
                                  "to double",
                                  "from int64",
                                  "from uint64",
                                  "truncate to int64",
                                  "llrint",
                                  "rint",
                                  "round",
                                  "fabs",
                                  "negate",
                                  "log (113-bit reference)",
                                  "log (hardware, > 1 unit)",
                                  "decimal to extended"};

// A value near the float or double range's ends, or at a tie of its
// rounding there.
SoftExtended nearBinaryRange(Random& r, int fractionBits, int bias) {
    const bool negative = r.next() & 1;
    const int lowest = 1 - bias - fractionBits - 3;
    const int span = (bias + 2) - lowest;
    const unsigned e = static_cast<unsigned>(16383 + lowest + static_cast<int>(r.below(static_cast<unsigned>(span))));
    std::uint64_t m = randomSignificand(r);
    if (r.below(3) == 0) {  // a tie at the format's precision, or beside it
        const int cut = 63 - fractionBits;
        m = (m & ~((std::uint64_t{2} << (cut - 1)) - 1)) | (std::uint64_t{1} << (cut - 1));
        if (r.below(3) == 0) m += r.below(3) - 1;
        m |= std::uint64_t{1} << 63;
    }
    return make(negative, e, m);
}

void runChecks(std::uint64_t perCheck, std::uint64_t seed, std::vector<Tally>& tallies, Cases& cases) {
    Random r{seed};
    char what[256];
    for (std::uint64_t i = 0; i < perCheck; ++i) {
        const SoftExtended a = randomExtended(r);
        const SoftExtended b = (r.below(3) == 0) ? randomExtended(r) : relatedExtended(r, a);
        const long double ha = opaque(toLongDouble(a)), hb = opaque(toLongDouble(b));
        std::snprintf(what, sizeof what, "%s %s", show(a).c_str(), show(b).c_str());
        classify(cases, a, b);
        note(tallies[add], sameBits(a + b, opaque(ha + hb)), what);
        note(tallies[subtract], sameBits(a - b, opaque(ha - hb)), what);
        note(tallies[multiply], sameBits(a * b, opaque(ha * hb)), what);
        note(tallies[divide], sameBits(a / b, opaque(ha / hb)), what);
        note(tallies[compare], comparisons(a, b) == comparisons(ha, hb), what);
        note(tallies[rint], sameBits(soft::rint(a), opaque(std::rint(ha))), what);
        note(tallies[round], sameBits(soft::round(a), opaque(std::round(ha))), what);
        note(tallies[abs], sameBits(soft::abs(a), opaque(std::fabs(ha))), what);
        note(tallies[negate], sameBits(-a, opaque(-ha)), what);
        note(tallies[truncate], static_cast<std::int64_t>(a) == opaque(static_cast<std::int64_t>(ha)), what);
        note(tallies[llrint], soft::llrint(a) == opaque(std::llrint(ha)), what);

        // Narrowing, with operands near the target's range and ties.
        const SoftExtended nf = r.below(2) ? nearBinaryRange(r, 23, 127) : a;
        const SoftExtended nd = r.below(2) ? nearBinaryRange(r, 52, 1023) : a;
        const float hf = opaque(static_cast<float>(opaque(toLongDouble(nf))));
        const double hd = opaque(static_cast<double>(opaque(toLongDouble(nd))));
        note(tallies[toFloat], std::bit_cast<std::uint32_t>(static_cast<float>(nf)) == std::bit_cast<std::uint32_t>(hf),
             show(nf));
        note(tallies[toDouble],
             std::bit_cast<std::uint64_t>(static_cast<double>(nd)) == std::bit_cast<std::uint64_t>(hd), show(nd));

        // Widening and integers.
        const auto fbits = static_cast<std::uint32_t>(r.next());
        const float f = std::bit_cast<float>(fbits);
        note(tallies[fromFloat], sameBits(SoftExtended{f}, opaque(static_cast<long double>(opaque(f)))),
             std::to_string(fbits));
        const std::uint64_t dbits = r.next() >> (r.below(4) == 0 ? r.below(64) : 0);
        const double d = std::bit_cast<double>(dbits);
        note(tallies[fromDouble], sameBits(SoftExtended{d}, opaque(static_cast<long double>(opaque(d)))),
             std::to_string(dbits));
        std::uint64_t n = r.next() >> r.below(64);
        if (r.below(8) == 0) n = (std::uint64_t{1} << 63) - 2 + r.below(4);
        if (r.below(8) == 0) n = ~std::uint64_t{0} - r.below(3);
        const auto sn = static_cast<std::int64_t>(n);
        note(tallies[fromInt64], sameBits(SoftExtended{sn}, opaque(static_cast<long double>(opaque(sn)))),
             std::to_string(sn));
        note(tallies[fromUint64], sameBits(SoftExtended{n}, opaque(static_cast<long double>(opaque(n)))),
             std::to_string(n));

        if (i % 8 == 0) {
            // The logarithm of any positive value.
            // The hardware's fyl2x is not correctly rounded (on some
            // processors a unit off in a fifth of the cases); the software
            // one is: compared with libquadmath's 113-bit logarithm rounded
            // to 64 bits, and with the hardware's to within one unit.
            const SoftExtended x = soft::abs(a);
            const SoftExtended s = soft::log(x);
            const long double hx = opaque(toLongDouble(x));
            const auto reference = static_cast<long double>(logq(static_cast<__float128>(hx)));
            note(tallies[logarithm], sameBits(s, reference), show(x));
            const SoftExtended h = fromLongDouble(opaque(std::log(hx)));
            const bool near = h.signExponent == s.signExponent &&
                              (h.significand == s.significand || h.significand + 1 == s.significand ||
                               h.significand == s.significand + 1);
            note(tallies[logarithmHardware], near || sameBits(s, toLongDouble(h)) || (soft::isNaN(s) && soft::isNaN(h)),
                 show(x));

            // Decimals: digits x 10^power, with powers mostly near the
            // float range and some across the whole format; and exact ties
            // (an odd 65-bit multiple of 5^k, written as digits x 10^k).
            std::uint64_t digits = r.next() % 1000000000000000000ull;
            if (r.below(2)) digits >>= r.below(60);
            long power = 0;
            switch (r.below(4)) {
                case 0: power = static_cast<long>(r.below(200)) - 100; break;
                case 1: power = static_cast<long>(r.below(10000)) - 5000; break;
                case 2: power = static_cast<long>(r.below(80)) - 4990 + (r.below(2) ? 9900 - 30 : 0); break;
                default: {
                    const unsigned k = 3 + r.below(25);
                    std::uint64_t fiveToK = 1;
                    for (unsigned j = 0; j < k; ++j) fiveToK *= 5;
                    // digits x 5^k odd and of 65 bits: a tie of the 64-bit rounding.
                    const soft::Wide low = (static_cast<soft::Wide>(1) << 64) / fiveToK + 1;
                    const std::uint64_t span = static_cast<std::uint64_t>(low);
                    digits = static_cast<std::uint64_t>(low + r.next() % span) | 1;
                    if (digits % 5 == 0) digits += 2;
                    if (digits >= 1000000000000000000ull) digits = static_cast<std::uint64_t>(low) | 1;
                    power = static_cast<long>(k);
                    if (r.below(2)) power -= static_cast<long>(r.below(60));  // near ties, not exact ones
                }
            }
            char text[48];
            std::snprintf(text, sizeof text, "%" PRIu64 "e%ld", digits, power);
            note(tallies[decimal], sameBits(soft::fromDecimal(digits, power), std::strtold(text, nullptr)), text);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double millions = argc > 1 ? std::strtod(argv[1], nullptr) : 10;
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    if (argc > 2) threads = static_cast<unsigned>(std::max(1L, std::strtol(argv[2], nullptr, 10)));
    const auto total = static_cast<std::uint64_t>(millions * 1e6);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<Tally>> perThread(threads, std::vector<Tally>(checkCount));
    std::vector<Cases> cases(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] { runChecks(total / threads, 0x5EED0000u + t, perThread[t], cases[t]); });
    }
    for (std::thread& worker : workers) worker.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::uint64_t allCompared = 0, allDifferent = 0;
    for (int c = 0; c < checkCount; ++c) {
        Tally sum;
        for (const auto& tallies : perThread) {
            sum.compared += tallies[c].compared;
            if (tallies[c].different != 0 && sum.different == 0) sum.first = tallies[c].first;
            sum.different += tallies[c].different;
        }
        std::printf("%-26s %12" PRIu64 " compared %8" PRIu64 " different%s%s\n", checkNames[c], sum.compared,
                    sum.different, sum.different ? "  first: " : "", sum.first.c_str());
        allCompared += sum.compared;
        allDifferent += sum.different;
    }
    Cases met;
    for (const Cases& c : cases) {
        met.ties += c.ties;
        met.subnormal += c.subnormal;
        met.overflow += c.overflow;
        met.cancellation += c.cancellation;
        met.special += c.special;
    }
    std::printf("operand pairs met: %" PRIu64 " exact ties of a sum, difference or product, %" PRIu64
                " subnormal results, %" PRIu64 " infinite results, %" PRIu64 " cancellations, %" PRIu64
                " with an infinity or a NaN\n",
                met.ties, met.subnormal, met.overflow, met.cancellation, met.special);
    std::printf("all: %" PRIu64 " compared, %" PRIu64 " different, %.1f s on %u threads\n", allCompared, allDifferent,
                seconds, threads);
    return allDifferent == 0 ? 0 : 1;
}
