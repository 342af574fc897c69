#pragma once
// What every reader of another format must leave: on success a record
// whose count fits the plot and matches its arrays, every value finite; on
// failure one of the readers' own messages.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/run_end.h"
#include "plotter/response_data.h"

namespace bodeplot {

inline void require(bool condition) {
    if (!condition) std::abort();
}

inline void requireWellFormed(const ResponseData& data) {
    require(data.pointCount >= 0 && data.pointCount <= maxPointCount);
    const auto size = static_cast<std::size_t>(data.pointCount) + 1;
    require(data.frequency.size() == size && data.amplitude.size() == size && data.phase.size() == size);
    bool positive = data.pointCount > 0;
    for (std::size_t i = 1; i < size; ++i) {
        require(std::isfinite(data.frequency[i]) && std::isfinite(data.amplitude[i]) && std::isfinite(data.phase[i]));
        positive = positive && data.frequency[i] > 0;
    }
    require(data.logFrequency == positive);
}

inline void requireOwnMessage(const FatalError& error) {
    const std::string& m = error.message;
    require(!m.empty() && m.size() < 400);
    const bool own = m.rfind("line ", 0) == 0 || m.find("points, more than the 16383") != std::string::npos ||
                     m.find("-port file") != std::string::npos || m.rfind("no step ", 0) == 0 || m == "Out of memory";
    require(own);
    // Messages go on one report line: no line ends or other controls.
    for (const char c : m) require(static_cast<unsigned char>(c) >= 32 || c == '\t');
}

// Runs `read` on a fresh record and checks what it left.
template <class Read>
bool readChecked(ResponseData& data, Read read) {
    try {
        read(data);
    } catch (const FatalError& error) {
        requireOwnMessage(error);
        return false;
    }
    requireWellFormed(data);
    return true;
}

}  // namespace bodeplot
