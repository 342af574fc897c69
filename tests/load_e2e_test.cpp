// Headless runs of the built program in a temporary directory with real
// files: the name typed at the prompt, and the report the run ends with.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/console_checks.h"
#include "tests/test_files.h"

namespace bodeplot {
namespace {

using testkit::TempDir;
using testkit::writeFile;

constexpr std::string_view prompt = "Name of input file (D:\\Path\\Name.ext) ? ";

struct Run {
    int status = -1;
    std::vector<std::string> rows;  // rows[r] is text row r, 1..25, without trailing blanks
};

// The keys that type `name` and Enter.
std::string keysTyping(const std::string& name) {
    std::string keys;
    // A backslash starts an escape in a key script, so it is doubled: nodir\x.dat is sent as
    // nodir\\x.dat. Left single, \x would ask for two hexadecimal digits.
    for (const char c : name) keys += c == '\\' ? "\\\\" : std::string(1, c);
    return keys + "\\r";
}

// Runs the program in a child process with `directory` as its working directory, then reads back
// the text screen it dumped. `directory` must be absolute, as the program opens the dump after
// chdir while this process reads it from its own working directory.
Run runViewer(const std::string& directory, const std::string& typed) {
    const std::string dump = directory + "/screen.txt";
    const std::string keysOption = "--keys=" + keysTyping(typed);
    const std::string dumpOption = "--text-dump=" + dump;
    Run run;
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        if (chdir(directory.c_str()) != 0) _exit(126);
        execl(BODEPLOT_EXE, "bodeplot", "--display=headless", keysOption.c_str(), dumpOption.c_str(),
              static_cast<char*>(nullptr));
        // execl returns only when it fails. _exit ends the copied test process at once, without
        // running its exit handlers or writing out buffered test output a second time.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A run ended by a signal has no exit code and becomes -1, which fails the checks for 0.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream text(testkit::readFile(dump));
    // Text rows count from 1, so an empty entry takes index 0.
    run.rows.emplace_back();
    for (std::string line; run.rows.size() <= 25 && std::getline(text, line);) {
        run.rows.push_back(testkit::withoutTrailingBlanks(line));
    }
    // A dump with fewer lines is filled up with empty rows, so that the checks can index up to row
    // 25.
    run.rows.resize(26);
    return run;
}

std::string reportLine(const std::string& message) { return message + " in module KAVRIN   at address 0000:0000"; }

// The run shows the typed name on row 18, the report two rows below and
// the request for a key two rows below that.
void expectReport(const Run& run, const std::string& typed, const std::string& message) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.rows[18], std::string(prompt) + typed);
    EXPECT_EQ(run.rows[20], reportLine(message));
    EXPECT_EQ(run.rows[22], "Hit any key to return to system");
}

// A load that works leaves no report on the text screen.
void expectLoaded(const Run& run) {
    EXPECT_EQ(run.status, 0);
    // The text after the message is the same in each report, so searching for it finds a report
    // whatever its message.
    for (int row = 1; row <= 25; ++row)
        EXPECT_EQ(run.rows[row].find(" in module KAVRIN"), std::string::npos) << run.rows[row];
}

const std::string lowpass = "-3\r\n10, 0, -5\r\n100, -3, -45\r\n1000, -20, -90\r\n";

TEST(LoadEndToEndTest, Refusals) {
    TempDir dir;
    writeFile(dir / "examples/LowPass.dat", lowpass);
    // 1E39 exceeds the largest single, about 3.4E38, hence Overflow; short.dat announces two rows
    // and holds one.
    writeFile(dir / "big.dat", "1\r\n1E39, 0, 0\r\n");
    writeFile(dir / "short.dat", "2\r\n10, 0, -5\r\n");
    const struct {
        std::string typed;
        std::string message;
    } cases[] = {
        {"missing.dat", "File not found"},       {"nodir\\x.dat", "Path not found"},
        {"examples", "Path/File access error"},  {"big.dat", "Overflow"},
        {"short.dat", "Input past end of file"}, {"lowpass*.dat", "Bad file name"},
        {"LPT1:", "Device unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        expectReport(runViewer(dir.path, c.typed), c.typed, c.message);
    }
}

TEST(LoadEndToEndTest, FileLockedByAnotherProcess) {
    TempDir dir;
    writeFile(dir / "locked.dat", lowpass);
    testkit::LockHolder lock(dir / "locked.dat", testkit::LockKind::fcntlWrite);
    // Without the lock nothing would refuse the file, so the run is pointless unless it is held.
    ASSERT_TRUE(lock.held);
    expectReport(runViewer(dir.path, "locked.dat"), "locked.dat", "Permission denied");
}

TEST(LoadEndToEndTest, NamesInAnyCaseOpenTheFile) {
    TempDir dir;
    writeFile(dir / "examples/LowPass.dat", lowpass);
    // The first two names count from the run's working directory, one with each kind of slash; the
    // third is the full path.
    for (const std::string& typed : {std::string("examples/lowpass.dat"), std::string("EXAMPLES\\LOWPASS.DAT"),
                                     dir.path + "/examples/LowPass.dat"}) {
        SCOPED_TRACE(typed);
        expectLoaded(runViewer(dir.path, typed));
    }
}

TEST(LoadEndToEndTest, ExampleFileLoads) {
    TempDir dir;
    // Copied into the temporary directory, so that the run writes its screen dump there and not
    // into the source tree.
    writeFile(dir / "example.dat", testkit::readFile(std::string(BODEPLOT_SOURCE_DIR) + "/examples/example.dat"));
    expectLoaded(runViewer(dir.path, "example.dat"));
}

}  // namespace
}  // namespace bodeplot
