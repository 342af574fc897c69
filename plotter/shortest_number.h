#pragma once
// The shortest decimal that reads back as the same value, for the figures'
// JSON and the points' CSV: written in place, as the CSV's many points want
// it, or as a string.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace bodeplot {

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
    return std::to_chars(out, end, value).ptr;
#else
    const auto room = static_cast<std::size_t>(end - out);
    const auto readBack = [](const char* text) {
        return sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text, nullptr))
                                          : static_cast<T>(std::strtod(text, nullptr));
    };
    char scientific[40];
    int digits = 1;
    for (; digits < std::numeric_limits<T>::max_digits10; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (readBack(scientific) == value) break;
    }
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
    char plain[400];
    std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - exponent), static_cast<double>(value));
    const char* text = std::strlen(plain) <= std::strlen(scientific) ? plain : scientific;
    const std::size_t length = std::min(std::strlen(text), room);
    std::memcpy(out, text, length);
    return out + length;
#endif
}

template <class T>
std::string shortest(T value) {
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    return std::string(buffer, writeShortest(buffer, buffer + sizeof buffer, value));
}

}  // namespace bodeplot
