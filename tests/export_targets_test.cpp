/*
 * Checks how source names and one target become a list of picture paths, and which combinations
 * give no list.
 */
#include "app/export_targets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"

namespace bodeplot {
namespace {

TEST(ExportTargetsTest, OneFileOrADirectoryOfPicturesThatClashWithNothing) {
    testkit::TempDir dir;
    std::string error;
    // Folder and extension are dropped: "a/x.dat" becomes x.png in the target directory.
    EXPECT_EQ(pictureTargets(dir.path, {"a/x.dat", "y"}, error),
              (std::vector<std::string>{dir / "x.png", dir / "y.png"}));
    EXPECT_EQ(pictureTargets(dir.path + "/", {"x.dat"}, error), std::vector<std::string>{dir / "x.png"});
    // No directory has this name, so it is taken as the picture file itself, which serves one
    // source only.
    EXPECT_EQ(pictureTargets(dir / "p.png", {"x.dat"}, error), std::vector<std::string>{dir / "p.png"});
    EXPECT_EQ(pictureTargets("-", {"-"}, error), std::vector<std::string>{"-"});
    EXPECT_FALSE(pictureTargets(dir / "p.png", {"x", "y"}, error));
    EXPECT_FALSE(pictureTargets("-", {"x", "y"}, error));
    // Both sources reduce to x.png.
    EXPECT_FALSE(pictureTargets(dir.path, {"a/x.dat", "b/x.txt"}, error));
    EXPECT_NE(error.find("would both write"), std::string::npos);
    EXPECT_FALSE(pictureTargets(dir.path, {"-"}, error));
}

}  // namespace
}  // namespace bodeplot
