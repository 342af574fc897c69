// The terminal display where the terminal is unusual: the Linux console, a
// terminal that cannot move its cursor, one too small for the text screen;
// and paging back through a list past a report, in a pseudo-terminal.
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/terminal/terminal_picture.h"
#include "pty_run.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using namespace std::chrono_literals;
using testkit::PtyRun;
using testkit::readFile;
using testkit::TempDir;
using testkit::writeFile;

const std::string examplePath = std::string(BODEPLOT_SOURCE_DIR) + "/examples/example.dat";
const std::string plotShown = "\x1b[?1003h";  // mouse reports on: the plot is drawn
const std::string reportShown = "Hit any key to return to system";

// The code points of a UTF-8 text beyond ASCII.
std::set<char32_t> codePointsBeyondAscii(const std::string& text) {
    std::set<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (length > 1 && i + static_cast<std::size_t>(length) <= text.size()) {
            char32_t point = c & (0x7F >> length);
            for (int k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            points.insert(point);
        }
        i += static_cast<std::size_t>(length);
    }
    return points;
}

// The code points the console font holds, by psfgettable; empty when the
// font or the tool is missing.
std::set<char32_t> consoleFontTable(const TempDir& dir) {
    const std::string font = "/usr/share/consolefonts/Lat15-Fixed16.psf.gz";
    const std::string command = "zcat " + font + " > '" + (dir / "font.psf") + "' 2>/dev/null && psfgettable '" +
                                (dir / "font.psf") + "' '" + (dir / "font.tbl") + "' >/dev/null 2>&1";
    std::set<char32_t> points;
    if (std::system(command.c_str()) != 0) return points;
    const std::string table = readFile(dir / "font.tbl");
    for (std::size_t at = table.find("U+"); at != std::string::npos; at = table.find("U+", at + 2)) {
        points.insert(static_cast<char32_t>(std::stoul(table.substr(at + 2, 6), nullptr, 16)));
    }
    return points;
}

// On the Linux console the symbols come from what its font holds: the
// text screen and the plot in symbols, every character of them in the
// table of Debian's default console font.
TEST(TerminalConditionsTest, TheLinuxConsoleGetsSymbolsItsFontHolds) {
    TempDir dir;
    const std::set<char32_t> font = consoleFontTable(dir);
    if (font.empty()) GTEST_SKIP() << "no Lat15-Fixed16 or psfgettable (kbd, console-setup-linux)";
    for (const SymbolRange& range : linuxConsoleSymbols) {
        for (char32_t point = range.first; point <= range.last; ++point) {
            EXPECT_TRUE(font.count(point) == 1) << "U+" << std::hex << static_cast<unsigned>(point) << " taken";
        }
    }
    for (const winsize size : {winsize{25, 80, 0, 0}, winsize{50, 160, 0, 0}, winsize{20, 60, 0, 0}}) {
        PtyRun run(dir, {examplePath}, size, {"TERM=linux"});
        ASSERT_TRUE(run.read(5000ms, plotShown)) << "no plot at " << size.ws_col << "x" << size.ws_row;
        run.read(300ms);
        run.type("q");
        EXPECT_EQ(WEXITSTATUS(run.waitEnd(5000ms)), 0);
        const std::set<char32_t> used = codePointsBeyondAscii(run.output);
        EXPECT_FALSE(used.empty()) << "lines and blocks, not ASCII alone";
        for (const char32_t point : used) {
            EXPECT_TRUE(font.count(point) == 1)
                << "U+" << std::hex << static_cast<unsigned>(point) << " is not in the console font, at " << std::dec
                << size.ws_col << "x" << size.ws_row;
        }
    }
}

// A terminal that cannot move its cursor gets no escape sequence: the
// run says why and what to use instead, with status 1.
TEST(TerminalConditionsTest, ATerminalThatCannotMoveItsCursorGetsNoEscape) {
    TempDir dir;
    // A terminfo entry of its own without cursor addressing, as a printing
    // terminal's is.
    const std::string terminfo = dir / "terminfo";
    const std::string compile =
        "printf 'paper|a printing terminal,\\n\\tam, cols#80, bel=^G, cr=\\\\r, ind=\\\\n,\\n' > '" +
        (dir / "paper.src") + "' && tic -o '" + terminfo + "' '" + (dir / "paper.src") + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0);
    for (const std::string term : {"TERM=dumb", "TERM=paper"}) {
        PtyRun run(dir, {examplePath}, winsize{25, 80, 0, 0}, {term, "TERMINFO=" + terminfo});
        const int status = run.waitEnd(5000ms);
        ASSERT_TRUE(WIFEXITED(status)) << term;
        EXPECT_EQ(WEXITSTATUS(status), 1) << term;
        EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << term;
        const std::string message = readFile(run.errPath);
        EXPECT_EQ(message.rfind("bodeplot: the terminal (" + term + ") cannot move its cursor", 0), 0u) << message;
        EXPECT_NE(message.find("--info"), std::string::npos);
    }
    // A terminal this system has no entry for is taken at its word, as before.
    PtyRun unknown(dir, {examplePath}, winsize{25, 80, 0, 0}, {"TERM=no-such-terminal-here"});
    EXPECT_TRUE(unknown.read(5000ms, plotShown));
    unknown.type("q");
    EXPECT_EQ(WEXITSTATUS(unknown.waitEnd(5000ms)), 0);
}

// Keys typed while the terminal is too small for the text screen wait for
// it to fit again; q and Ctrl+C still end the run.
TEST(TerminalConditionsTest, KeysBehindTheNoticeWaitForTheScreen) {
    TempDir dir;
    writeFile(dir / "example.dat", readFile(examplePath));
    PtyRun run(dir, {}, winsize{11, 80, 0, 0});
    ASSERT_TRUE(run.read(5000ms, "bodeplot needs"));
    run.type("example.dat\r");
    run.type("x");  // the plot would end on q, and ignores this
    run.read(600ms);
    EXPECT_EQ(run.output.find(plotShown), std::string::npos) << "acted on unseen";
    EXPECT_EQ(run.output.find("example.dat"), std::string::npos);
    const winsize fits{25, 80, 0, 0};
    ioctl(run.master, TIOCSWINSZ, &fits);
    EXPECT_TRUE(run.read(5000ms, plotShown)) << "the held keys typed once the screen shows";
    EXPECT_NE(run.output.find("example.dat"), std::string::npos);
    run.read(300ms);
    EXPECT_EQ(waitpid(run.pid, nullptr, WNOHANG), 0) << "still running";
    run.type("q");
    EXPECT_EQ(WEXITSTATUS(run.waitEnd(5000ms)), 0);
    for (const std::string key : {"q", "Q", "\x03"}) {
        PtyRun small(dir, {}, winsize{11, 80, 0, 0});
        ASSERT_TRUE(small.read(5000ms, "bodeplot needs"));
        small.type("exam" + key);
        const int status = small.waitEnd(3000ms);
        ASSERT_TRUE(WIFEXITED(status)) << testing::PrintToString(key) << " did not end the run";
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

// Reads until `text` comes after `from` in the output, for 5 s at most.
bool readAfter(PtyRun& run, std::size_t from, const std::string& text) {
    for (int i = 0; i < 250 && run.output.find(text, from) == std::string::npos; ++i) run.read(20ms);
    return run.output.find(text, from) != std::string::npos;
}

// Among several files, p, Backspace and PgUp at a report show the file
// before it again; any other key moves on. The title names each file.
TEST(TerminalConditionsTest, PagingBackPastAReport) {
    TempDir dir;
    writeFile(dir / "a.dat", readFile(examplePath));
    writeFile(dir / "short.dat", "3\r\n1,2,3\r\n");
    writeFile(dir / "c.dat", readFile(examplePath));
    for (const std::string back : {"p", "\x7f", "\x1b[5~"}) {
        PtyRun run(dir, {"a.dat", "short.dat", "c.dat"});
        ASSERT_TRUE(run.read(5000ms, plotShown));
        run.type("n");
        ASSERT_TRUE(run.read(5000ms, reportShown));
        ASSERT_TRUE(run.read(5000ms, "\x1b]2;bodeplot - short.dat (2 of 3)\x1b\\"));
        run.read(700ms);  // the report's pause drops what is typed before it ends
        std::size_t before = run.output.size();
        run.type(back);
        ASSERT_TRUE(readAfter(run, before, "\x1b]2;bodeplot - a.dat (1 of 3)\x1b\\")) << testing::PrintToString(back);
        EXPECT_TRUE(readAfter(run, before, plotShown));
        before = run.output.size();
        run.type("n");
        EXPECT_TRUE(readAfter(run, before, reportShown)) << "the report again";
        run.read(700ms);
        before = run.output.size();
        run.type("x");
        ASSERT_TRUE(readAfter(run, before, "\x1b]2;bodeplot - c.dat (3 of 3)\x1b\\")) << "any other key moves on";
        run.type("q");
        EXPECT_EQ(WEXITSTATUS(run.waitEnd(5000ms)), 0);
    }
}

// One FILE alone: its name in the title from the first screen.
TEST(TerminalConditionsTest, OneFileIsNamedInTheTitle) {
    TempDir dir;
    writeFile(dir / "a.dat", readFile(examplePath));
    PtyRun run(dir, {"a.dat"});
    ASSERT_TRUE(run.read(5000ms, plotShown));
    const std::size_t title = run.output.find("\x1b]2;bodeplot - a.dat\x1b\\");
    EXPECT_NE(title, std::string::npos);
    EXPECT_LT(title, run.output.find(plotShown));
    run.type("q");
    EXPECT_EQ(WEXITSTATUS(run.waitEnd(5000ms)), 0);
}

}  // namespace
}  // namespace bodeplot
