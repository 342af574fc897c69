#pragma once
// The bits of one object read as another type of the same size, as
// std::bit_cast does; that is missing from some standard libraries the
// program is built with. Compilers turn the copy into a register move.
#include <cstring>
#include <type_traits>

namespace bodeplot {

template <class To, class From>
To bitCopy(const From& from) {
    static_assert(sizeof(To) == sizeof(From), "bitCopy needs types of one size");
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>,
                  "bitCopy needs trivially copyable types");
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace bodeplot
