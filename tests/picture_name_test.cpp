#include "platform/kit/picture_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace bodeplot {
namespace {

// A path's last part without its last extension: the export's pictures,
// and the page's of a file picked there.
TEST(PictureNameTest, APathsLastPartWithoutItsExtension) {
    const std::pair<std::string, std::string> names[] = {
        {"b.measure.dat", "b.measure.png"},     {"c", "c.png"},     {"dir/x.DAT", "x.png"},
        {"./.hidden", ".hidden.png"},           {"a.b/c", "c.png"}, {"my data.dat", "my data.png"},
        {"caf\xc3\xa9.dat", "caf\xc3\xa9.png"},
    };
    for (const auto& [file, picture] : names) EXPECT_EQ(pictureName(file), picture) << file;

    EXPECT_EQ(pictureName("dir/"), "dir.png");
    EXPECT_EQ(pictureName("a\\b.dat"), "a\\b.png") << "a '\\' is part of a path's name";
    EXPECT_EQ(pictureName("/"), "bodeplot.png");
}

// A name typed at the prompt (the page's saved pictures) has its parts
// between '\' and after a drive's colon as well.
TEST(PictureNameTest, ATypedNameIsReadByTheDrivesRules) {
    const char* const cases[][2] = {
        {"lowpass1.dat", "lowpass1.png"},
        {"b.measure.dat", "b.measure.png"},
        {"C:\\DATA\\FILTER.DAT", "FILTER.png"},
        {"c:filter", "filter.png"},
        {"/sub/dir/x.txt", "x.png"},
        {".hidden", ".hidden.png"},
        {"", "bodeplot.png"},
        {"dir\\", "bodeplot.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureName(c[0], true), c[1]) << c[0];
}
}  // namespace
}  // namespace bodeplot
