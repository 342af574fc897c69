// Exports in process (so that the sanitizers see them): the messages of a
// named file's failures, and a batch on several threads that writes the
// pictures of one-at-a-time exports and nothing for the files that fail.
#include "app/export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "plotter/picture_run.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::TempDir;

// Exercises two ways to make a picture: drawPlotPicture for one named file, which returns an empty
// text on success and the failure message otherwise, and exportPictures for a batch, which returns
// 0 or 1. Both work on files in a temporary folder, and the good ones are copies of this example,
// so they share one expected picture.
const std::string example = testkit::readFile(BODEPLOT_SOURCE_DIR "/examples/lowpass1.dat");

std::string messageOf(const std::string& path) {
    PictureRun drawing;
    return drawPlotPicture(drawing, NamedDataFile{path, STDIN_FILENO});
}

TEST(ExportTest, ANamedFileFailsWithTheDataFilesMessages) {
    TempDir dir;
    testkit::writeFile(dir / "good.dat", example);
    testkit::writeFile(dir / "short.dat", "3\r\n1,2,3\r\n");
    testkit::writeFile(dir / "logzero.dat", "-2\r\n0,1,2\r\n10,1,2\r\n");
    testkit::writeFile(dir / "locked.dat", example);
    testkit::writeFile(dir / "plain", "x");
    std::filesystem::create_directory(dir / "folder");
    // The file's contents are valid, so only this lock can make it fail. The holder must stay
    // alive until the loop below has run.
    testkit::LockHolder lock(dir / "locked.dat", testkit::LockKind::flockExclusive);
    ASSERT_TRUE(lock.held);
    // short.dat announces three points and holds one. In plain/x.dat a regular file stands where a
    // folder should, which gives the same message as a folder that does not exist.
    const std::pair<std::string, std::string> cases[] = {
        {dir / "good.dat", ""},
        {dir / "missing.dat", "File not found"},
        {dir / "none/x.dat", "Path not found"},
        {dir / "plain/x.dat", "Path not found"},
        {dir / "folder", "Path/File access error"},
        {dir / "locked.dat", "Permission denied"},
        {dir / "short.dat", "Input past end of file"},
        {dir / "logzero.dat", "Error !!! Frequency must be greater than Zero!"},
        {"", "File not found"},
    };
    for (const auto& [path, message] : cases) EXPECT_EQ(messageOf(path), message) << path;
}

TEST(ExportTest, ABatchWritesThePicturesOfSingleExportsAndNothingForFailures) {
    TempDir dir;
    std::vector<DataFilePath> files;
    std::vector<std::string> targets;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "f" + std::to_string(i);
        // Files 3, 8, 13, 18 and 23 announce seven points and break off in the first, which leaves
        // 19 good ones.
        testkit::writeFile(dir / ("in/" + name + ".dat"), i % 5 == 3 ? std::string("7\r\n1,2\r\n") : example);
        files.push_back({dir / ("in/" + name + ".dat"), false});
        targets.push_back(dir / ("out/" + name + ".png"));
    }
    std::filesystem::create_directory(dir / "out");
    // Failures make the result 1 but do not keep the other files from being written.
    EXPECT_EQ(exportPictures(files, targets, 1), 1);
    ASSERT_EQ(exportPictures({files[0]}, {dir / "one.png"}, 1), 0);
    const std::string single = testkit::readFile(dir / "one.png");
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i % 5 == 3) {
            EXPECT_FALSE(std::filesystem::exists(targets[i])) << targets[i];
        } else {
            EXPECT_EQ(testkit::readFile(targets[i]), single) << targets[i];
        }
    }
    std::size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) written += entry.is_regular_file();
    EXPECT_EQ(written, 19u);  // no temporary file left
}

}  // namespace
}  // namespace bodeplot
