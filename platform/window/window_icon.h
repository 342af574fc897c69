#pragma once
// The window's icon: a small plot, a frame with a solid amplitude curve and a
// dashed phase curve, drawn by the graphics screen's own line drawing.
#include <cstdint>
#include <vector>

namespace bodeplot {

inline constexpr int iconSize = 64;

// iconSize x iconSize ARGB pixels, row by row: white on black.
std::vector<std::uint32_t> paintIcon();

}  // namespace bodeplot
