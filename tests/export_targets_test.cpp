#include "app/export_targets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace bodeplot {
namespace {

TEST(ExportTargetsTest, OneFileOrADirectoryOfPicturesThatClashWithNothing) {
    testkit::TempDir dir;
    std::string error;
    EXPECT_EQ(pictureTargets(dir.path, {"a/x.dat", "y"}, error),
              (std::vector<std::string>{dir / "x.png", dir / "y.png"}));
    EXPECT_EQ(pictureTargets(dir.path + "/", {"x.dat"}, error), std::vector<std::string>{dir / "x.png"});
    EXPECT_EQ(pictureTargets(dir / "p.png", {"x.dat"}, error), std::vector<std::string>{dir / "p.png"});
    EXPECT_EQ(pictureTargets("-", {"-"}, error), std::vector<std::string>{"-"});
    EXPECT_FALSE(pictureTargets(dir / "p.png", {"x", "y"}, error));
    EXPECT_FALSE(pictureTargets("-", {"x", "y"}, error));
    EXPECT_FALSE(pictureTargets(dir.path, {"a/x.dat", "b/x.txt"}, error));
    EXPECT_NE(error.find("would both write"), std::string::npos);
    EXPECT_FALSE(pictureTargets(dir.path, {"-"}, error));
}

TEST(ExportTargetsTest, CsvByNameAndTargets) {
    testkit::TempDir dir;
    std::filesystem::create_directory(dir / "d.csv");
    EXPECT_TRUE(namesCsvFile("x.csv"));
    EXPECT_TRUE(namesCsvFile("out/X.CSV"));
    EXPECT_FALSE(namesCsvFile("x.csv.png"));
    EXPECT_FALSE(namesCsvFile("-"));
    EXPECT_FALSE(namesCsvFile(dir / "d.csv"));  // a directory takes pictures, as before
    std::string error;
    EXPECT_EQ(outputTargets(dir.path, {"a/x.dat", "b.measure.dat"}, csvOutput, error),
              (std::vector<std::string>{dir / "x.csv", dir / "b.measure.csv"}));
    EXPECT_FALSE(outputTargets(dir.path, {"-"}, csvOutput, error));
    EXPECT_EQ(error, "standard input (-) has no name for a CSV file in " + dir.path + "; give -o FILE.csv");
    testkit::writeFile(dir / "x.csv", "1\r\n");
    EXPECT_FALSE(outputTargets(dir / "x.csv", {dir / "x.csv"}, csvOutput, error));
    EXPECT_EQ(error, "the CSV file " + (dir / "x.csv") + " would replace the data file " + (dir / "x.csv"));
}

}  // namespace
}  // namespace bodeplot
