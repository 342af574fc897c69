// Whole-file writing: the failures of a full device and of a path that
// cannot be written, with nothing left behind, and a replaced file's mode
// and links kept.
#include "platform/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::TempDir;

// The names in a directory, sorted because the iterator's order is unspecified. Links are listed
// by their own names, and a temporary file left behind would show up here as well.
std::vector<std::string> entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WholeFileTest, AFailedWriteLeavesNothingAndTheDeviceAsItWas) {
    TempDir dir;
    const unsigned char bytes[] = "picture";
    std::string reason;
    struct stat before {
    }, after{};
    // Every write to this Linux device fails with "No space left on device". Its state is kept for
    // the comparison after the failed write.
    ASSERT_EQ(stat("/dev/full", &before), 0);
    EXPECT_FALSE(writeWholeFile("/dev/full", bytes, sizeof bytes, 0644, reason));
    EXPECT_EQ(reason, "No space left on device");
    ASSERT_EQ(stat("/dev/full", &after), 0);
    // Still the same character device: a writer that put a regular file in its place, or removed
    // it, would fail here.
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    // Each path fails for its own reason: a missing directory, a plain file used as a directory, a
    // directory as the target, and a missing directory named with a slash at its end. The reasons
    // are the system's own error texts.
    const struct {
        std::string path;
        const char* reason;
    } failures[] = {
        {dir / "none/x.png", "No such file or directory"},
        {dir / "plain/x.png", "Not a directory"},
        {dir.path, "Is a directory"},
        {dir / "none/", "No such file or directory"},
    };
    // The second case needs this regular file in the place of a directory, so it must exist before
    // the loop.
    testkit::writeFile(dir / "plain", "x");
    for (const auto& failure : failures) {
        // Cleared so that the text of the case before cannot pass for this one's.
        reason.clear();
        EXPECT_FALSE(writeWholeFile(failure.path, bytes, sizeof bytes, 0644, reason)) << failure.path;
        EXPECT_EQ(reason, failure.reason) << failure.path;
    }
    // Only the file made by the test is there, so no failed write left a partial or temporary
    // file.
    EXPECT_EQ(entries(dir.path), std::vector<std::string>{"plain"});
}

TEST(WholeFileTest, AReplacedFileKeepsItsModeAndALinkStaysALink) {
    TempDir dir;
    const unsigned char bytes[] = "new";
    std::string reason;
    // The length of 3 leaves out the zero that ends the literal.
    ASSERT_TRUE(writeWholeFile(dir / "fresh", bytes, 3, 0640, reason)) << reason;
    struct stat status {};
    ASSERT_EQ(stat((dir / "fresh").c_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    testkit::writeFile(dir / "old", "old contents");
    // The old mode differs from the 0600 passed to the write, so the check below can tell a kept
    // mode from a newly set one.
    chmod((dir / "old").c_str(), 0604);
    ASSERT_TRUE(writeWholeFile(dir / "old", bytes, 3, 0600, reason)) << reason;
    EXPECT_EQ(testkit::readFile(dir / "old"), "new");
    ASSERT_EQ(stat((dir / "old").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);

    ASSERT_EQ(symlink("old", (dir / "link").c_str()), 0);
    const unsigned char other[] = "via";
    ASSERT_TRUE(writeWholeFile(dir / "link", other, 3, 0600, reason)) << reason;
    EXPECT_EQ(testkit::readFile(dir / "old"), "via");
    struct stat link {};
    // lstat looks at the link itself, where stat would follow it and report the file behind it.
    ASSERT_EQ(lstat((dir / "link").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(entries(dir.path), (std::vector<std::string>{"fresh", "link", "old"}));
}

// Links followed the way the system follows them: a chain across
// directories, one that names nothing yet (the file is made where it
// points, with the new file's mode), one that never ends.
TEST(WholeFileTest, LinksAreFollowedAsTheSystemFollowsThem) {
    TempDir dir;
    std::filesystem::create_directories(dir / "a/b");
    std::filesystem::create_directories(dir / "c");
    testkit::writeFile(dir / "c/real", "old");
    // A relative target counts from the directory that holds the link. So a/first leads to
    // a/b/hop, and that one, from a/b, to c/real.
    ASSERT_EQ(symlink("../../c/real", (dir / "a/b/hop").c_str()), 0);
    ASSERT_EQ(symlink("b/hop", (dir / "a/first").c_str()), 0);
    const unsigned char bytes[] = "new";
    std::string reason;
    ASSERT_TRUE(writeWholeFile(dir / "a/first", bytes, 3, 0600, reason)) << reason;
    EXPECT_EQ(testkit::readFile(dir / "c/real"), "new");
    // The chain ends in this directory, and nothing but the replaced file may remain in it.
    EXPECT_EQ(entries(dir / "c"), std::vector<std::string>{"real"});

    // The link's target does not exist yet, so the write must make c/made, with the mode passed
    // for a new file.
    ASSERT_EQ(symlink("../c/made", (dir / "a/dangling").c_str()), 0);
    ASSERT_TRUE(writeWholeFile(dir / "a/dangling", bytes, 3, 0640, reason)) << reason;
    EXPECT_EQ(testkit::readFile(dir / "c/made"), "new");
    struct stat status {};
    ASSERT_EQ(stat((dir / "c/made").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir / "c"), (std::vector<std::string>{"made", "real"}));

    // Here the directory of the target is missing too, so there is no place to make the file and
    // the write fails.
    ASSERT_EQ(symlink("../none/x", (dir / "a/nowhere").c_str()), 0);
    EXPECT_FALSE(writeWholeFile(dir / "a/nowhere", bytes, 3, 0600, reason));
    EXPECT_EQ(reason, "No such file or directory");
    // A link to itself can never be resolved, and the write must end with the system's error
    // instead of following it forever.
    ASSERT_EQ(symlink("loop", (dir / "a/loop").c_str()), 0);
    EXPECT_FALSE(writeWholeFile(dir / "a/loop", bytes, 3, 0600, reason));
    EXPECT_EQ(reason, "Too many levels of symbolic links");
}

}  // namespace
}  // namespace bodeplot
