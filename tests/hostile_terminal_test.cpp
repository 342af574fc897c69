// The terminal display in a pseudo-terminal against bytes, sizes, signals
// and a stuck output that a terminal (or whoever writes to it) may give:
// the program never crashes, never hangs, and gives the terminal back.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pty_run.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testkit::PtyRun;
using testkit::readFile;
using testkit::TempDir;
using testkit::writeFile;

const std::string examplePath = std::string(BODEPLOT_SOURCE_DIR) + "/examples/example.dat";

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

const std::string plotShown = "\x1b[?1003h";  // mouse reports on: the plot is drawn

TEST(HostileTerminalTest, CsiSequencesWithIntermediateBytesAreNoCrash) {
    TempDir dir;
    PtyRun run(dir, {examplePath});
    ASSERT_TRUE(run.read(5000ms, plotShown)) << "no plot";
    run.read(300ms);
    // Typed (or sent) one by one, and in one go, with the sign in an answer.
    for (const std::string bytes :
         {"\x1b['D", "\x1b[ D", "\x1b[#D", "\x1b[1'D", "\x1b[?2;0;-5;-5S", "\x9b'D", "\x1b[;u", "\x1b[027~"}) {
        run.type(bytes);
        run.read(100ms);
    }
    run.type("\x1b['D\x1b[ D\x1b[#D\x1b[1'D\x1b[?2;0;-5;-5S");
    run.read(200ms);
    ASSERT_EQ(waitpid(run.pid, nullptr, WNOHANG), 0) << "the program ended";
    run.type("q");
    const int status = run.waitEnd(5000ms);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Standard input closed (<&-): the keys come from the terminal, which is
// made raw, and q ends the run.
TEST(HostileTerminalTest, WithStandardInputClosedQEndsTheRun) {
    TempDir dir;
    PtyRun run(dir, {examplePath}, {25, 80, 800, 500}, {}, true);
    const termios before = run.modes();
    ASSERT_TRUE(run.read(5000ms, plotShown)) << "no plot";
    EXPECT_FALSE(sameModes(before, run.modes())) << "the terminal was not taken";
    run.type("q");
    const int status = run.waitEnd(5000ms);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Every signal that ends a process gives the terminal back first, and the
// program then ends by that signal.
TEST(HostileTerminalTest, EveryEndingSignalGivesTheTerminalBack) {
    for (const int number : {SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS,
                             SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        TempDir dir;
        PtyRun run(dir, {examplePath});
        const termios before = run.modes();
        ASSERT_TRUE(run.read(5000ms, plotShown)) << strsignal(number);
        EXPECT_FALSE(sameModes(before, run.modes()));
        kill(run.pid, number);
        const int status = run.waitEnd(5000ms);
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(number) << " " << status;
        EXPECT_EQ(WTERMSIG(status), number);
        EXPECT_TRUE(sameModes(before, run.modes())) << strsignal(number);
        const std::size_t off = run.output.rfind("\x1b[?1003l");
        EXPECT_NE(off, std::string::npos) << strsignal(number) << ": mouse reports left on";
        EXPECT_NE(run.output.find("\x1b[?1049l", off == std::string::npos ? 0 : off), std::string::npos)
            << strsignal(number) << ": the alternate screen left on";
    }
}

// `stty -a` in the terminal, before the program and after SIGUSR1 ended it.
TEST(HostileTerminalTest, SttyIsTheSameBeforeAndAfterSigusr1) {
    TempDir dir;
    const std::string script =
        "stty -a > before.txt; " + std::string(BODEPLOT_EXE) + " " + examplePath + "; stty -a > after.txt; echo done";
    winsize size{25, 80, 800, 500};
    int master = -1;
    const pid_t shell = forkpty(&master, nullptr, nullptr, &size);
    if (shell == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(126);
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string output;
    const auto drain = [&](std::chrono::milliseconds time) {
        const auto end = Clock::now() + time;
        while (Clock::now() < end) {
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, 20) > 0) {
                char buffer[65536];
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n <= 0) return;
                output.append(buffer, static_cast<std::size_t>(n));
            }
        }
    };
    drain(1500ms);
    ASSERT_NE(output.find(plotShown), std::string::npos) << output;
    const std::string children = "/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children";
    const pid_t program = std::atoi(readFile(children).c_str());
    ASSERT_GT(program, 0);
    kill(program, SIGUSR1);
    drain(1500ms);
    int status = 0;
    waitpid(shell, &status, 0);
    close(master);
    EXPECT_NE(output.find("done"), std::string::npos) << output;
    EXPECT_NE(readFile(dir / "before.txt").find("icanon"), std::string::npos);
    EXPECT_EQ(readFile(dir / "before.txt"), readFile(dir / "after.txt"));
}

// A terminal that says its window is 65535 x 65535 pixels (and its cells
// 999 pixels) is taken as one that said nothing about pixels.
TEST(HostileTerminalTest, AHugeReportedSizeIsNoAnswer) {
    TempDir dir;
    PtyRun run(dir, {examplePath}, winsize{25, 80, 65535, 65535}, {"BODEPLOT_TERMINAL_PICTURE=sixels"});
    ASSERT_TRUE(run.read(10000ms, plotShown)) << "no plot";
    // Its memory stays that of a plot of 640 x 400 pixels or so.
    long peakKb = 0;
    std::ifstream status("/proc/" + std::to_string(run.pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) peakKb = std::atol(line.c_str() + 6);
    }
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, 300 * 1024);
    run.type("q");
    const int ended = run.waitEnd(5000ms);
    ASSERT_TRUE(WIFEXITED(ended)) << ended;
    EXPECT_EQ(WEXITSTATUS(ended), 0);
}

// Nobody reads the terminal: SIGTERM still ends the program at once, and
// without it the run ends by itself once the terminal took nothing for 10 s.
TEST(HostileTerminalTest, AStuckTerminalCannotHoldTheProgram) {
    TempDir dir;
    // Big enough that the picture fills the terminal's buffers.
    const winsize big{100, 250, 2500, 2000};
    {
        PtyRun run(dir, {examplePath}, big, {"BODEPLOT_TERMINAL_PICTURE=sixels"});
        std::this_thread::sleep_for(2000ms);  // nothing read meanwhile
        ASSERT_EQ(waitpid(run.pid, nullptr, WNOHANG), 0);
        const auto sent = Clock::now();
        kill(run.pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 300 && waitpid(run.pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
        const auto took = Clock::now() - sent;
        ASSERT_TRUE(WIFSIGNALED(status)) << "still running";
        run.pid = -1;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_LT(took, 1500ms);
    }
    {
        PtyRun run(dir, {examplePath}, big, {"BODEPLOT_TERMINAL_PICTURE=sixels"});
        int status = 0;
        const auto start = Clock::now();
        while (waitpid(run.pid, &status, WNOHANG) == 0 && Clock::now() - start < 40s) std::this_thread::sleep_for(50ms);
        ASSERT_LT(Clock::now() - start, 40s) << "still running";
        run.pid = -1;
        EXPECT_GE(Clock::now() - start, 9s);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(readFile(run.errPath), "bodeplot: cannot write to the terminal: nothing taken for 10 s\n");
    }
}

// A name with controls in the title: the title holds printable text only.
TEST(HostileTerminalTest, AnInjectedNameNeverReachesTheTitleRaw) {
    TempDir dir;
    const std::string name = "\a\x1b[31mINJ\x1b]52;c;SElKQUNL\a\x1b\\\r\nz.dat";
    writeFile(dir / name, readFile(examplePath));
    PtyRun run(dir, {name, examplePath});
    ASSERT_TRUE(run.read(5000ms, plotShown)) << "no plot";
    run.type("q");
    run.waitEnd(5000ms);
    EXPECT_EQ(run.output.find("\x1b]52"), std::string::npos);
    const std::size_t title = run.output.find("\x1b]2;");
    ASSERT_NE(title, std::string::npos);
    const std::size_t end = run.output.find("\x1b\\", title);
    ASSERT_NE(end, std::string::npos);
    const std::string text = run.output.substr(title + 4, end - title - 4);
    for (const char c : text) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) << int(c);
    // Only the name is quoted, never the whole title.
    EXPECT_EQ(text, "bodeplot - $'\\a\\033''[31mINJ'$'\\033'']52;c;SElKQUNL'$'\\a\\033''\\'$'\\r\\n''z.dat' (1 of 2)");
}

// A directory holding a FIFO: its turn comes, it is reported as a typed
// name of it would be, and the program goes on to its end.
TEST(HostileTerminalTest, AFifoInADirectoryIsReportedAndNeverOpened) {
    TempDir dir;
    writeFile(dir / "in/a.dat", readFile(examplePath));
    ASSERT_EQ(mkfifo((dir / "in/b").c_str(), 0600), 0);
    writeFile(dir / "in/c.dat", readFile(examplePath));
    PtyRun run(dir, {"in"});
    ASSERT_TRUE(run.read(5000ms, plotShown)) << "no plot";
    run.read(300ms);  // keys typed before the plot's wait are dropped
    run.type("n");
    EXPECT_TRUE(run.read(3000ms, "Path/File access error")) << "no report";
    run.type("n");  // on to c.dat
    int status = -1;
    for (int i = 0; i < 10 && status == -1; ++i) {
        run.type("q");
        status = run.waitEnd(500ms);
    }
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A FIFO named on the command line waits for its writer, and q and Ctrl+C
// still end the program meanwhile.
TEST(HostileTerminalTest, WaitingForAPipeKeepsTheKeys) {
    for (const std::string key : {"q", "\x03"}) {
        TempDir dir;
        ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
        PtyRun run(dir, {"fifo"});
        run.read(800ms);
        run.type(key);
        const int status = run.waitEnd(3000ms);
        ASSERT_TRUE(WIFEXITED(status)) << "still waiting after " << testing::PrintToString(key);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // And the data comes through it once a writer is there.
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    PtyRun run(dir, {"fifo"});
    run.read(500ms);
    std::ofstream(dir / "fifo", std::ios::binary) << readFile(examplePath);
    EXPECT_TRUE(run.read(5000ms, plotShown));
    run.type("q");
    const int status = run.waitEnd(5000ms);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace bodeplot
