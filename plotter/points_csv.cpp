#include "plotter/figures_format.h"

#include <algorithm>

#include "plotter/shortest_number.h"

namespace bodeplot {

namespace {

// The header line, and the most a point's line takes: three numbers of at
// most 15 characters, two commas and LF.
constexpr std::string_view csvHeader = "frequency,amplitude_db,phase_deg\n";
constexpr std::size_t csvLineMax = 48;

// Lines `first` to `last` written from `out` on; the end of what was written.
char* writeCsvLines(char* out, const ResponseData& data, int first, int last) {
    for (int i = first; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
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
    const int n = std::clamp(points, 0, storedPoints(data));
    std::string out(csvHeader.size() + static_cast<std::size_t>(n) * csvLineMax, '\0');
    std::copy(csvHeader.begin(), csvHeader.end(), out.begin());
    const char* end = writeCsvLines(out.data() + csvHeader.size(), data, 1, n);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

}  // namespace bodeplot
