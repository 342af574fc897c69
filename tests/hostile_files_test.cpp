// The program against names, files and signals a user did not make: a name
// that holds terminal controls, a directory that holds a FIFO or a device,
// an endless file, a link given to -o, and a batch killed outright.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_files.h"

namespace bodeplot {
namespace {

using namespace std::chrono_literals;
using testkit::readFile;
using testkit::TempDir;
using testkit::writeFile;

// Each test starts the built program as a process of its own in a temporary directory and judges
// it from outside, by its exit status, its two output streams and the files it leaves. runProgram
// forks, sends the streams to files in that directory, polls for the end and reads them back into
// a Ran, which exitStatus and holdsControl reduce to what the checks compare. Its time limit turns
// a hang on a FIFO or an endless device into a failure. The batch test forks for itself, since it
// must choose the moment of the kill.
const std::string examplePath = std::string(BODEPLOT_SOURCE_DIR) + "/examples/example.dat";
// ESC, BEL, CR, LF and an OSC 52 string that would set the clipboard.
const std::string injectedName = "\a\x1b[31mINJ\x1b]52;c;SElKQUNL\a\x1b\\\r\nbodeplot: forged.dat";

struct Ran {
    int status = -1;  // as waitpid gives it
    std::string out, err;
};

// Runs the program with `arguments` in `dir`, killed after `limit`.
Ran runProgram(const TempDir& dir, const std::vector<std::string>& arguments,
               std::chrono::milliseconds limit = 20000ms) {
    const std::string out = dir / ".out", err = dir / ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(126);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int n = open("/dev/null", O_RDONLY);
        dup2(n, 0);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(BODEPLOT_EXE)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(BODEPLOT_EXE, argv.data());
        _exit(127);
    }
    Ran ran;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // waitpid gives 0 as long as the program runs. Past the deadline it is killed and reaped with
    // a blocking wait; ADD_FAILURE records the failure without leaving, so the output so far is
    // still read, and exitStatus then gives -1.
    while (waitpid(pid, &ran.status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &ran.status, 0);
            ADD_FAILURE() << "the program did not end in time";
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    ran.out = readFile(out);
    ran.err = readFile(err);
    return ran;
}

bool holdsControl(const std::string& text, bool newlinesToo) {
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and count as below 0x20, so
        // UTF-8 text would look like controls.
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && (b != '\n' || newlinesToo)) || b == 0x7F) return true;
    }
    return false;
}

int exitStatus(const Ran& ran) { return WIFEXITED(ran.status) ? WEXITSTATUS(ran.status) : -1; }

TEST(HostileFilesTest, AnInjectedNameShowsQuotedOnStderrAndInTheTextDump) {
    TempDir dir;
    writeFile(dir / "in/" + injectedName, "");  // "Input past end of file"
    // Each report is one line of its own, with no control in it.
    std::filesystem::create_directory(dir / "out");
    const Ran again = runProgram(dir, {"-o", "out/", "in"});
    EXPECT_EQ(exitStatus(again), 1);
    EXPECT_FALSE(holdsControl(again.err, false)) << again.err;
    // Controls stand as escapes inside $'...' and printable runs inside plain quotes, side by
    // side, so a shell would join the pieces into the name again.
    EXPECT_NE(again.err.find("$'\\a\\033''[31mINJ'"), std::string::npos) << again.err;
    // The name holds a line break with "bodeplot: " behind it, so printed raw it would pass for a
    // second report; a count of one shows it did not.
    EXPECT_EQ(std::count(again.err.begin(), again.err.end(), '\n'), 1) << again.err;
    EXPECT_EQ(again.err.rfind("bodeplot: ", 0), 0u);

    // The text dump keeps its 25 rows of 80 and a cursor line.
    writeFile(dir / injectedName, readFile(examplePath));
    const Ran dumped = runProgram(dir, {"--display=headless", "--text-dump=dump.txt", injectedName});
    EXPECT_EQ(exitStatus(dumped), 0) << dumped.err;
    const std::string dump = readFile(dir / "dump.txt");
    EXPECT_FALSE(holdsControl(dump, false));
    std::vector<std::string> rows;
    for (std::size_t at = 0, end; (end = dump.find('\n', at)) != std::string::npos; at = end + 1) {
        rows.push_back(dump.substr(at, end - at));
    }
    ASSERT_EQ(rows.size(), 26u) << dump;
    for (std::size_t r = 0; r < 25; ++r) EXPECT_EQ(rows[r].size(), 80u) << r;
    EXPECT_NE(dump.find("$'\\a\\033''[31mINJ'"), std::string::npos) << dump;
}

TEST(HostileFilesTest, ADirectoryWithAFifoAndADeviceIsExportedAndEnds) {
    TempDir dir;
    writeFile(dir / "in/" + "a.dat", readFile(examplePath));
    writeFile(dir / "in/" + "z.dat", readFile(examplePath));
    ASSERT_EQ(mkfifo((dir / "in/" + "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "in/" + "zero");
    std::filesystem::create_directory(dir / "out");
    const Ran ran = runProgram(dir, {"-o", "out/", "in"}, 10000ms);
    EXPECT_EQ(exitStatus(ran), 1);
    // The whole text is compared, so the order of the names counts, and the two good files must
    // add no line of their own. z.dat comes after fifo, so its picture shows that the batch went
    // on past a refusal.
    EXPECT_EQ(ran.err,
              "bodeplot: in/fifo: not a regular file\n"
              "bodeplot: in/zero: not a regular file\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "out/" + "a.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out/" + "z.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out/" + "fifo.png"));
}

TEST(HostileFilesTest, AnEndlessFileEndsWithItsBound) {
    TempDir dir;
    // Named by itself the device is read, not turned away as it is inside a directory, so what
    // ends the run is a limit on how much is taken in.
    const Ran exported = runProgram(dir, {"-o", "zero.png", "/dev/zero"}, 10000ms);
    EXPECT_EQ(exitStatus(exported), 1);
    EXPECT_EQ(exported.err, "bodeplot: /dev/zero: Out of memory\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "zero.png"));
    const Ran shown = runProgram(dir, {"--display=headless", "--text-dump=dump.txt", "/dev/zero"}, 10000ms);
    EXPECT_EQ(exitStatus(shown), 0);
    EXPECT_NE(readFile(dir / "dump.txt").find("Out of memory"), std::string::npos);
}

TEST(HostileFilesTest, OutputToALinkWritesItsTargetAndNeverReplacesIt) {
    TempDir dir;
    std::filesystem::create_symlink("target.png", dir / "dangling");
    std::filesystem::create_symlink("loop2", dir / "loop1");
    std::filesystem::create_symlink("loop1", dir / "loop2");
    const Ran dangling = runProgram(dir, {"-o", "dangling", examplePath});
    EXPECT_EQ(exitStatus(dangling), 0) << dangling.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
    EXPECT_EQ(readFile(dir / "target.png").substr(1, 3), "PNG");
    // Now target.png exists, so this run covers writing over a picture through the link, where the
    // first one covered creating it.
    const Ran again = runProgram(dir, {"-o", "dangling", examplePath});
    EXPECT_EQ(exitStatus(again), 0) << again.err;
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling"));
    const Ran looping = runProgram(dir, {"-o", "loop1", examplePath});
    EXPECT_EQ(exitStatus(looping), 1);
    EXPECT_EQ(looping.err, "bodeplot: loop1: Too many levels of symbolic links\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop1"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "loop2"));
    // Nothing else was left beside them.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 6u);  // the three links, the target, .out and .err
}

// A batch killed outright, at several moments, leaves whole pictures only:
// no temporary file, empty or half written.
TEST(HostileFilesTest, ABatchKilledBySigkillLeavesNoFile) {
    TempDir dir;
    const std::string example = readFile(std::string(BODEPLOT_SOURCE_DIR) + "/examples/bandpass.dat");
    // 2000 files make the batch long enough for a kill to land inside it, and all the names begin
    // with f, which the check on the pictures relies on.
    for (int i = 0; i < 2000; ++i) writeFile(dir / "in/" + ("f" + std::to_string(10000 + i) + ".dat"), example);
    std::size_t cutShort = 0;
    for (const int afterMs : {5, 15, 30, 60, 100}) {
        std::filesystem::remove_all(dir / "out");
        std::filesystem::create_directory(dir / "out");
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(dir.path.c_str()) != 0) _exit(126);
            const int n = open("/dev/null", O_RDWR);
            dup2(n, 1);
            dup2(n, 2);
            execl(BODEPLOT_EXE, BODEPLOT_EXE, "-o", "out/", "in", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        kill(pid, SIGKILL);
        int status = 0;
        // Only after this wait is the process surely gone and the directory still; SIGKILL cannot
        // be caught, so the program had no chance to tidy up.
        waitpid(pid, &status, 0);
        std::size_t pictures = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir / "out")) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.front(), 'f') << name;
            EXPECT_EQ(entry.path().extension(), ".png") << name;
            const std::string png = readFile(entry.path().string());
            EXPECT_EQ(png.substr(1, 3), "PNG") << name;
            // A PNG ends with the IEND chunk: 4 bytes of length, 4 of type, 4 of checksum, so the
            // type starts 8 bytes before the end. The size test keeps the subtraction from
            // wrapping on a short file.
            EXPECT_EQ(png.size() > 12 ? png.substr(png.size() - 8, 4) : "", "IEND") << name;
            ++pictures;
        }
        if (pictures < 2000) ++cutShort;
    }
    // If each batch had finished its 2000 pictures before its kill, the checks above would have
    // shown nothing about an interrupted one; at least one must have been cut short.
    EXPECT_GT(cutShort, 0u) << "every batch was done before the kill";
}

}  // namespace
}  // namespace bodeplot
