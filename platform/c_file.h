#pragma once
// A C stdio file held by a std::unique_ptr, closed when it goes.
#include <cstdio>

namespace bodeplot {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace bodeplot
