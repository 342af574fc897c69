// The host file system behind drive C:: case-insensitive lookup, the
// refusals and their messages, locks held by other processes, read errors.
#include "drive/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "drive/byte_stream.h"
#include "drive/file_name.h"
#include "plotter/item_reader.h"
#include "plotter/response_data.h"
#include "tests/test_files.h"

namespace bodeplot {
namespace {

using testkit::failureOf;
using testkit::TempDir;
using testkit::writeFile;

// Names typed the DOS way are completed against the current directory, opened and read, on real
// files, locks and access rights. nameOf feeds refusalOf, which keeps the message alone, and
// opened, which goes on to the bytes when that message is empty. As opened gives bytes and
// refusals back in the same string, the files it reads hold words that no refusal uses. The later
// tests go below that path, to a bare descriptor, errno values and the working directory itself.
HostName nameOf(const std::string& typed) { return completeFileName(typed, hostCurrentDirectory()); }

// The message of the refusal a typed name meets; "" when the file opens.
std::string refusalOf(const std::string& typed) {
    HostFile file;
    return std::string(openDataFile(nameOf(typed), file));
}

// The bytes of the file a typed name opens, or the message of the refusal.
std::string opened(const std::string& typed) {
    HostFile file;
    const std::string_view refusal = openDataFile(nameOf(typed), file);
    if (!refusal.empty()) return std::string(refusal);
    std::string bytes;
    unsigned char buffer[256];
    HostFailure failure = HostFailure::none;
    for (std::ptrdiff_t n; (n = readHostFile(file, buffer, sizeof buffer, failure)) > 0;) {
        bytes.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    }
    return bytes;
}

TEST(HostFilesTest, NamesMatchWhateverTheirCase) {
    TempDir dir;
    writeFile(dir / "examples/LowPass.dat", "lowpass");
    for (const std::string& typed : {dir.path + "/examples/lowpass.dat", dir.path + "\\EXAMPLES\\LOWPASS.DAT",
                                     dir.path + "/examples/LowPass.dat", dir.path + "/Examples/./lowPASS.dat"}) {
        EXPECT_EQ(opened(typed), "lowpass") << typed;
    }
}

TEST(HostFilesTest, ExactSpellingIsPreferred) {
    TempDir dir;
    // This needs a host file system that tells case apart: elsewhere the three writes would land
    // in one file, and just the last contents would be left.
    writeFile(dir / "cases/lowpass.dat", "lower");
    writeFile(dir / "cases/LOWPASS.DAT", "upper");
    writeFile(dir / "cases/LowPass.dat", "mixed");
    EXPECT_EQ(opened(dir / "cases/lowpass.dat"), "lower");
    EXPECT_EQ(opened(dir / "cases/LOWPASS.DAT"), "upper");
    EXPECT_EQ(opened(dir / "cases/LowPass.dat"), "mixed");
    // No exact spelling: the first in byte order of those that match.
    EXPECT_EQ(opened(dir / "cases/lowPass.Dat"), "upper");
}

TEST(HostFilesTest, HostNamesAreCompletedForMatching) {
    TempDir dir;
    writeFile(dir / "longfilename", "long");
    EXPECT_EQ(opened(dir / "longfilename"), "long");
    // The file's name has no dot, so ignoring case alone could not match it: the host's name has
    // to be completed as the typed one is, for both to come out alike.
    EXPECT_EQ(opened(dir / "LONGFILE.NAME"), "long");
    EXPECT_EQ(opened(dir / "longfile.name"), "long");
}

TEST(HostFilesTest, Refusals) {
    TempDir dir;
    writeFile(dir / "plain.dat", "1");
    std::filesystem::create_directory(dir / "sub");
    // Nothing opens the writing end, so a blocking open would hang this test rather than fail it.
    ASSERT_EQ(mkfifo((dir / "pipe.dat").c_str(), 0600), 0);
    // A missing last part is a file not found, a missing or plain-file part before it a path not
    // found. The last two rows differ in the drive letter alone, so the refusal of Z: is due to
    // the drive and not to the path.
    const struct {
        std::string typed;
        std::string failure;
    } cases[] = {
        {dir / "missing.dat", "File not found"},
        {dir / "nodir/x.dat", "Path not found"},
        {dir / "nodir/deeper/x.dat", "Path not found"},
        {dir / "plain.dat/x.dat", "Path not found"},
        {dir / "sub", "Path/File access error"},
        {dir / "SUB\\", "Path/File access error"},
        {"\\", "Path/File access error"},
        {dir / "pipe.dat", "Path/File access error"},  // and the open does not wait for a writer
        {"D:\\Path\\Name.ext", "Device unavailable"},
        {"Z:" + dir.path + "/plain.dat", "Device unavailable"},
        {"C:" + dir.path + "/plain.dat", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(refusalOf(c.typed), c.failure) << c.typed;
}

// The refusal an unprivileged user meets; as root the check runs in a child
// that has given up root, since root reads everything.
std::string failureAsUnprivileged(const std::string& typed) {
    if (geteuid() != 0) return refusalOf(typed);
    int answer[2];
    if (pipe(answer) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const std::string failure = refusalOf(typed);
        if (write(answer[1], failure.data(), failure.size()) < 0) _exit(3);
        _exit(0);
    }
    // The parent's copy of the writing end must go, or read would never see the end of the pipe
    // and the loop below would wait for ever. A file that opens sends no bytes, so the answer is
    // then the empty string.
    close(answer[1]);
    std::string failure;
    char buffer[64];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;)
        failure.append(buffer, static_cast<std::size_t>(n));
    close(answer[0]);
    waitpid(child, nullptr, 0);
    return failure;
}

TEST(HostFilesTest, AccessRightsRefused) {
    TempDir dir;
    writeFile(dir / "secret.dat", "1");
    writeFile(dir / "closed/inner.dat", "1");
    writeFile(dir / "open.dat", "1");
    // User 65534 has to be able to pass through the directory; otherwise open.dat would be refused
    // as well, and the other two refusals would say nothing about the modes set below.
    chmod(dir.path.c_str(), 0755);
    chmod((dir / "secret.dat").c_str(), 0);
    chmod((dir / "closed").c_str(), 0);
    chmod((dir / "open.dat").c_str(), 0644);
    EXPECT_EQ(failureAsUnprivileged(dir / "secret.dat"), "Path/File access error");
    EXPECT_EQ(failureAsUnprivileged(dir / "closed/inner.dat"), "Path/File access error");
    EXPECT_EQ(failureAsUnprivileged(dir / "open.dat"), "");
    chmod((dir / "closed").c_str(), 0700);
}

TEST(HostFilesTest, LocksOfOtherProcesses) {
    TempDir dir;
    writeFile(dir / "locked.dat", "1");
    const std::string typed = dir / "locked.dat";
    {
        testkit::LockHolder lock(typed, testkit::LockKind::fcntlWrite);
        ASSERT_TRUE(lock.held);
        EXPECT_EQ(refusalOf(typed), "Permission denied");
    }
    {
        testkit::LockHolder lock(typed, testkit::LockKind::flockExclusive);
        ASSERT_TRUE(lock.held);
        EXPECT_EQ(refusalOf(typed), "Permission denied");
    }
    {
        testkit::LockHolder lock(typed, testkit::LockKind::fcntlRead);
        // Needed here above all: without the lock the file opens too, and the next check would
        // pass having tested nothing.
        ASSERT_TRUE(lock.held);
        EXPECT_EQ(refusalOf(typed), "");
    }
    EXPECT_EQ(refusalOf(typed), "");
}

TEST(HostFilesTest, ReadErrorDuringLoading) {
    TempDir dir;
    // A directory opens at the system level, but reading it fails.
    HostFile file(open(dir.path.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_GE(file.descriptor, 0);
    unsigned char buffer[16];
    HostFailure failure = HostFailure::none;
    EXPECT_EQ(readHostFile(file, buffer, sizeof buffer, failure), -1);
    EXPECT_EQ(failure, HostFailure::otherRefusal);
    ByteStream stream = fileStream(file);
    // Through the stream the same error is thrown, so a number being read cannot take it for the
    // end of the data.
    EXPECT_THROW(readNumberItem(stream), HostReadFailure);
}

TEST(HostFilesTest, FailureMessagesOfErrors) {
    EXPECT_EQ(openFailureMessage(openFailureOf(ENOENT)), "File not found");
    EXPECT_EQ(openFailureMessage(openFailureOf(ENOTDIR)), "Path not found");
    EXPECT_EQ(openFailureMessage(openFailureOf(EACCES)), "Path/File access error");
    EXPECT_EQ(openFailureMessage(openFailureOf(EISDIR)), "Path/File access error");
    EXPECT_EQ(openFailureMessage(openFailureOf(EWOULDBLOCK)), "Permission denied");
    EXPECT_EQ(openFailureMessage(openFailureOf(ELOOP)), "File not found");
    EXPECT_EQ(readFailureMessage(readFailureOf(EIO)), "Path/File access error");
    EXPECT_EQ(readFailureMessage(readFailureOf(EWOULDBLOCK)), "Permission denied");
}

TEST(HostFilesTest, CurrentDirectoryAsTheHostSpellsIt) {
    const std::optional<std::vector<std::string>> parts = hostCurrentDirectory();
    ASSERT_TRUE(parts.has_value());
    std::string joined;
    for (const std::string& part : *parts) joined += "/" + part;
    // At the root there are no parts and joined stays empty, hence the / in its place; parts home
    // and data give /home/data.
    EXPECT_EQ(joined.empty() ? "/" : joined, std::filesystem::current_path().string());
}

TEST(HostFilesTest, RelativeNamesStartInTheWorkingDirectory) {
    TempDir dir;
    writeFile(dir / "Data/Here.dat", "here");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path + "/Data");
    // These are EXPECTs, which do not leave the test on a failure, so the working directory,
    // shared by the whole process, is put back below in either case.
    EXPECT_EQ(opened("here.dat"), "here");
    EXPECT_EQ(opened("..\\data\\HERE.DAT"), "here");
    EXPECT_EQ(opened("c:HERE.DAT"), "here");
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace bodeplot
