#include "platform/terminal/terminal_legibility.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace bodeplot {
namespace {

TEST(Explore, Thresholds) {
    for (const char* set : {"-.0123456789", "-.0123456789AdBgeHzFrqucyphas()", "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
                            "*:?.()DNPSacefhilmnoprtux\\"}) {
        int w = 640;
        while (w > 300 && glyphsStayApart(set, w, 400)) --w;
        int h = 200;
        while (h > 90 && glyphsStayApart(set, 640, h)) --h;
        std::printf("%s: width from %d, height from %d\n", set, w + 1, h + 1);
    }
}

}  // namespace
}  // namespace bodeplot
