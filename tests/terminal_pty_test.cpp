// The terminal display in a pseudo-terminal that plays the terminal: it
// answers the display's queries as a sixel terminal, as kitty, or not at
// all, and the pictures the program writes are decoded back into pixels and
// compared with the headless screenshot of the same file, scaled the same
// way.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "picture_decoders.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testkit::DecodedPicture;
using testkit::TempDir;

enum class Answers { sixelTerminal, kitty, nothing };

struct FakeTerminal {
    Answers answers = Answers::nothing;
    int columns = 80, rows = 25;
    int cellWidth = 10, cellHeight = 20;
    bool pixelsInWindowSize = true;  // TIOCGWINSZ tells the pixel size, else only CSI 16 t does
    int sixelMaxWidth = 0, sixelMaxHeight = 0;  // what the geometry query answers, 0 for an error
    std::string environment;                    // one more NAME=value, or none
};

struct Session {
    std::string output;          // everything the program wrote
    std::string queries;         // the queries it asked, up to each CSI c
    std::size_t enterAt = 0;     // where the output after Enter begins
    double promptSeconds = -1;   // from the start to the prompt
    double pictureSeconds = -1;  // from Enter to the last byte before "q"
    int status = -1;
};

const std::string examplePath = std::string(BODEPLOT_SOURCE_DIR) + "/examples/example.dat";

// The terminal's answers to what `asked` holds, as it would send them.
std::string answersTo(const FakeTerminal& t, std::string_view asked) {
    std::string a;
    if (t.answers == Answers::nothing) return a;
    if (t.answers == Answers::kitty && asked.find("\x1b_Gi=4207,") != std::string_view::npos) {
        a += "\x1b_Gi=4207;OK\x1b\\";
    }
    if (asked.find("\x1b[?2;1;0S") != std::string_view::npos) {
        if (t.sixelMaxWidth > 0) {
            a += "\x1b[?2;0;" + std::to_string(t.sixelMaxWidth) + ";" + std::to_string(t.sixelMaxHeight) + "S";
        } else {
            a += "\x1b[?2;1;0S";
        }
    }
    if (asked.find("\x1b[16t") != std::string_view::npos) {
        a += "\x1b[6;" + std::to_string(t.cellHeight) + ";" + std::to_string(t.cellWidth) + "t";
    }
    a += t.answers == Answers::sixelTerminal ? "\x1b[?63;1;4;22c" : "\x1b[?62;22c";
    return a;
}

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// Runs the program on the example in the fake terminal: answers its
// queries, types the name with late answers in between, waits for the
// picture, types q.
Session runInFakeTerminal(const FakeTerminal& t, const TempDir& dir) {
    Session session;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(t.columns);
    size.ws_row = static_cast<unsigned short>(t.rows);
    if (t.pixelsInWindowSize) {
        size.ws_xpixel = static_cast<unsigned short>(t.columns * t.cellWidth);
        size.ws_ypixel = static_cast<unsigned short>(t.rows * t.cellHeight);
    }
    int master = -1;
    const Clock::time_point start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        if (chdir(dir.path.c_str()) != 0) _exit(126);
        std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
        if (!t.environment.empty()) env.push_back(t.environment);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(BODEPLOT_EXE), nullptr};
        execve(BODEPLOT_EXE, argv, envp.data());
        _exit(127);
    }
    if (pid < 0) return session;
    std::size_t answeredUpTo = 0;
    bool typed = false;
    Clock::time_point enterTime{}, lastByte{};
    const std::string prompt = "Name of input file";
    for (;;) {
        pollfd in{master, POLLIN, 0};
        const int ready = poll(&in, 1, 20);
        const Clock::time_point now = Clock::now();
        if (ready > 0) {
            char buffer[65536];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            session.output.append(buffer, static_cast<std::size_t>(n));
            lastByte = now;
        }
        // Every query ends with the attributes' CSI c: answer what came before it.
        for (std::size_t c = session.output.find("\x1b[c", answeredUpTo); c != std::string::npos;
             c = session.output.find("\x1b[c", answeredUpTo)) {
            session.queries += session.output.substr(answeredUpTo, c + 3 - answeredUpTo);
            writeAll(master, answersTo(t, std::string_view(session.output).substr(answeredUpTo, c + 3 - answeredUpTo)));
            answeredUpTo = c + 3;
        }
        if (!typed && session.output.find(prompt) != std::string::npos) {
            typed = true;
            session.promptSeconds = std::chrono::duration<double>(now - start).count();
            // Late answers among the typed name must not reach the line editor.
            writeAll(master, "exam");
            writeAll(master, t.answers == Answers::nothing ? "\x1b_Gi=4207;OK\x1b\\\x1b[?62;4c"
                                                           : answersTo(t, "\x1b_Gi=4207,\x1b[?2;1;0S\x1b[16t"));
            writeAll(master, "ple.dat");
            writeAll(master, "\r");
            session.enterAt = session.output.size();
            enterTime = Clock::now();
        }
        if (typed && now - lastByte > 400ms) break;
        if (now - start > 10s) break;
    }
    session.pictureSeconds = std::chrono::duration<double>(lastByte - enterTime).count();
    writeAll(master, "q");
    for (;;) {
        pollfd in{master, POLLIN, 0};
        if (poll(&in, 1, 2000) <= 0) break;
        char buffer[4096];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        session.output.append(buffer, static_cast<std::size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    session.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(master);
    return session;
}

// The headless screenshot of the example: 640 x 200, true where lit.
std::vector<bool> headlessScreen(const TempDir& dir) {
    const std::string shot = dir / "shot.png";
    const std::string command = "cd '" + dir.path + "' && '" + BODEPLOT_EXE +
                                "' --display=headless --keys='example.dat\\r' --screenshot='" + shot + "' >/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream file(shot, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const DecodedPicture picture = testkit::decodePng(bytes.str());
    if (picture.width != 640 || picture.height != 200) return {};
    std::vector<bool> lit;
    for (const std::uint32_t p : picture.pixels) lit.push_back(p != 0);
    return lit;
}

int count(std::string_view text, std::string_view what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The cursor position (row, column) of the last CSI row;column H before `at`.
std::pair<int, int> cursorBefore(std::string_view text, std::size_t at) {
    const std::size_t h = text.rfind('H', at);
    const std::size_t csi = text.rfind("\x1b[", h);
    int row = 0, column = 0;
    if (h != std::string_view::npos && csi != std::string_view::npos &&
        std::sscanf(std::string(text.substr(csi + 2, h - csi - 2)).c_str(), "%d;%d", &row, &column) == 2) {
        return {row, column};
    }
    return {0, 0};
}

// Compares a decoded picture placed at cell (row, column) with the screen
// at whole scale: in the terminal's pixels the screen is 640 s x 400 s,
// centred on the area (all rows, or all but the last where `lastRowFree`),
// every raster row twice.
void expectScaledScreen(const DecodedPicture& picture, std::pair<int, int> cell, const FakeTerminal& t,
                        const std::vector<bool>& screen, int expectedScale, bool lastRowFree) {
    int areaWidth = t.columns * t.cellWidth;
    int areaHeight = (lastRowFree ? t.rows - 1 : t.rows) * t.cellHeight;
    int limitWidth = areaWidth, limitHeight = areaHeight;
    if (t.sixelMaxWidth > 0) {
        limitWidth = std::min(limitWidth, t.sixelMaxWidth);
        limitHeight = std::min(limitHeight, t.sixelMaxHeight);
    }
    const int s = std::min(limitWidth / 640, limitHeight / 400);
    ASSERT_EQ(s, expectedScale) << "the case is not the one meant";
    const int offsetX = (areaWidth - 640 * s) / 2, offsetY = (areaHeight - 400 * s) / 2;
    const int originX = (cell.second - 1) * t.cellWidth, originY = (cell.first - 1) * t.cellHeight;
    ASSERT_LE(originX, offsetX);
    ASSERT_LE(originY, offsetY);
    ASSERT_GE(originX + picture.width, offsetX + 640 * s) << "the picture is cut off on the right";
    ASSERT_GE(originY + picture.height, offsetY + 400 * s) << "the picture is cut off at the bottom";
    if (t.sixelMaxWidth > 0) {
        EXPECT_LE(picture.width, t.sixelMaxWidth);
        EXPECT_LE(picture.height, t.sixelMaxHeight);
    }
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int sx = originX + x - offsetX, sy = originY + y - offsetY;
            const bool inside = sx >= 0 && sy >= 0 && sx < 640 * s && sy < 400 * s;
            const bool lit = inside && screen[static_cast<std::size_t>((sy / (2 * s)) * 640 + sx / s)];
            const std::uint32_t want = lit ? 0xFFFFFFu : 0u;
            if (picture.at(x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << picture.at(x, y) << ", not " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Each test runs in a folder of its own that holds the example.
class TerminalPtyTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream example(examplePath, std::ios::binary);
        std::stringstream bytes;
        bytes << example.rdbuf();
        testkit::writeFile(dir / "example.dat", bytes.str());
    }
    TempDir dir;
};

// A terminal and the whole scale its picture should have.
struct ScaleCase {
    FakeTerminal terminal;
    int scale;
};

std::string describe(const FakeTerminal& t) {
    return std::to_string(t.columns) + "x" + std::to_string(t.rows) + " cells of " + std::to_string(t.cellWidth) +
           "x" + std::to_string(t.cellHeight);
}

void expectTheExampleRan(const Session& session) {
    EXPECT_EQ(session.status, 0);
    // The name arrived as typed: the late answers did not leak into it.
    EXPECT_EQ(session.output.find("File not found"), std::string::npos);
}

TEST_F(TerminalPtyTest, SixelTerminalsGetOneExactSixelPicturePerPlot) {
    const std::vector<bool> screen = headlessScreen(dir);
    ASSERT_EQ(screen.size(), 640u * 200u);
    const ScaleCase cases[] = {
        {{Answers::sixelTerminal, 80, 25, 10, 20, true, 0, 0, ""}, 1},      // 400 rows: not whole bands
        {{Answers::sixelTerminal, 100, 30, 9, 17, true, 0, 0, ""}, 1},      // centred off the cells
        {{Answers::sixelTerminal, 200, 60, 10, 20, false, 0, 0, ""}, 2},    // cell size only from CSI 16 t
        {{Answers::sixelTerminal, 240, 70, 8, 18, true, 0, 0, ""}, 3},
        {{Answers::sixelTerminal, 200, 60, 12, 24, true, 1000, 1000, ""}, 1},  // the terminal's largest sixel
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(describe(c.terminal));
        const Session session = runInFakeTerminal(c.terminal, dir);
        expectTheExampleRan(session);
        const std::string_view after = std::string_view(session.output).substr(session.enterAt);
        EXPECT_NE(session.queries.find("\x1b[?2;1;0S"), std::string::npos) << "the largest sixel asked";
        EXPECT_EQ(session.queries.find("\x1b[16t") != std::string::npos, !c.terminal.pixelsInWindowSize);
        ASSERT_EQ(count(after, "\x1bP"), 1) << "one picture for the plot";
        const std::size_t begin = after.find("\x1bP");
        const std::size_t end = after.find("\x1b\\", begin);
        ASSERT_NE(end, std::string_view::npos);
        const DecodedPicture picture = testkit::decodeSixel(after.substr(begin, end + 2 - begin));
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture.height % 6, 0);
        // The cursor moves past a sixel image: it keeps off the last row.
        expectScaledScreen(picture, cursorBefore(after, begin), c.terminal, screen, c.scale, true);
        std::printf("sixel %dx%d cells of %dx%d: %zu bytes a picture, Enter to the last byte %.1f ms\n",
                    c.terminal.columns, c.terminal.rows, c.terminal.cellWidth, c.terminal.cellHeight, end + 2 - begin,
                    session.pictureSeconds * 1000);
    }
}

TEST_F(TerminalPtyTest, KittyGetsOneExactPngPerPlotInSmallChunks) {
    const std::vector<bool> screen = headlessScreen(dir);
    ASSERT_EQ(screen.size(), 640u * 200u);
    const ScaleCase cases[] = {
        {{Answers::kitty, 80, 25, 10, 20, true, 0, 0, ""}, 1},
        {{Answers::kitty, 100, 30, 9, 18, true, 0, 0, ""}, 1},
        {{Answers::kitty, 180, 55, 10, 20, true, 0, 0, ""}, 2},
        {{Answers::kitty, 200, 60, 10, 20, true, 0, 0, ""}, 3},   // the last row too: 1200 rows
        {{Answers::kitty, 200, 60, 12, 24, false, 0, 0, ""}, 3},  // cell size only from CSI 16 t
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(describe(c.terminal));
        const Session session = runInFakeTerminal(c.terminal, dir);
        expectTheExampleRan(session);
        const std::string_view after = std::string_view(session.output).substr(session.enterAt);
        EXPECT_EQ(session.queries.find("\x1b[?2;"), std::string::npos) << "kitty logs the sixel query as an error";
        const std::vector<testkit::KittyImage> images = testkit::kittyImages(after);
        ASSERT_EQ(images.size(), 1u) << "one picture for the plot";
        const testkit::KittyImage& image = images[0];
        EXPECT_NE(image.keys.find("f=100"), std::string::npos) << image.keys;
        EXPECT_LE(image.largestChunk, 4096u);
        const std::size_t begin = after.find("\x1b_Ga=T");
        EXPECT_LT(after.rfind("\x1b_Ga=d\x1b\\", begin), begin) << "the previous picture deleted first";
        const DecodedPicture picture = testkit::decodePng(image.payload);
        ASSERT_TRUE(picture.ok());
        expectScaledScreen(picture, cursorBefore(after, begin), c.terminal, screen, c.scale, false);
        std::printf("kitty %dx%d cells of %dx%d: %zu bytes a picture in %zu chunks, Enter to the last byte %.1f ms\n",
                    c.terminal.columns, c.terminal.rows, c.terminal.cellWidth, c.terminal.cellHeight,
                    after.rfind("\x1b\\", after.find("\x1b[?1l", begin)) + 2 - begin, image.chunks,
                    session.pictureSeconds * 1000);
    }
}

TEST_F(TerminalPtyTest, ATerminalThatAnswersNothingGetsSymbolsAndAPromptAtOnce) {
    FakeTerminal t;
    t.answers = Answers::nothing;
    const Session session = runInFakeTerminal(t, dir);
    expectTheExampleRan(session);
    EXPECT_GE(session.promptSeconds, 0);
    EXPECT_LT(session.promptSeconds, 0.5);
    const std::string_view after = std::string_view(session.output).substr(session.enterAt);
    EXPECT_EQ(after.find("\x1bP"), std::string_view::npos);
    EXPECT_EQ(after.find("\x1b_G"), std::string_view::npos);
    // The frame's texts as text.
    EXPECT_NE(after.find("Frequency"), std::string_view::npos);
    EXPECT_NE(after.find("Press Q/ q to exit"), std::string_view::npos);
}

TEST_F(TerminalPtyTest, TheEnvironmentForcesTheWayOfDrawing) {
    struct Case {
        Answers answers;
        const char* setting;
        const char* begins;  // the picture's first bytes, or null for symbols
    };
    const Case cases[] = {
        {Answers::kitty, "BODEPLOT_TERMINAL_PICTURE=sixel", "\x1bP"},
        {Answers::nothing, "BODEPLOT_TERMINAL_PICTURE=kitty", "\x1b_Ga=T"},
        {Answers::nothing, "BODEPLOT_TERMINAL_PICTURE=iterm", "\x1b]1337;File="},
        {Answers::sixelTerminal, "BODEPLOT_TERMINAL_PICTURE=symbols", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        FakeTerminal t;
        t.answers = c.answers;
        t.environment = c.setting;
        const Session session = runInFakeTerminal(t, dir);
        expectTheExampleRan(session);
        const std::string_view after = std::string_view(session.output).substr(session.enterAt);
        if (c.begins != nullptr) {
            EXPECT_EQ(count(after, c.begins), 1);
        } else {
            EXPECT_EQ(after.find("\x1bP"), std::string_view::npos);
            EXPECT_NE(after.find("Frequency"), std::string_view::npos);
        }
        // Forced, the terminal is not asked.
        EXPECT_EQ(session.output.find("\x1b[c"), std::string::npos);
    }
}

TEST_F(TerminalPtyTest, ITerm2GetsTheSamePictureAsAPng) {
    const std::vector<bool> screen = headlessScreen(dir);
    ASSERT_EQ(screen.size(), 640u * 200u);
    FakeTerminal t;
    t.columns = 100;
    t.rows = 30;
    t.environment = "BODEPLOT_TERMINAL_PICTURE=iterm";
    const Session session = runInFakeTerminal(t, dir);
    expectTheExampleRan(session);
    const std::string_view after = std::string_view(session.output).substr(session.enterAt);
    const std::size_t begin = after.find("\x1b]1337;File=inline=1;");
    ASSERT_NE(begin, std::string_view::npos);
    const std::size_t data = after.find(':', begin);
    const std::size_t end = after.find("\x1b\\", data);
    ASSERT_NE(end, std::string_view::npos);
    const DecodedPicture picture = testkit::decodePng(testkit::base64Decoded(after.substr(data + 1, end - data - 1)));
    ASSERT_TRUE(picture.ok());
    const std::string size = "width=" + std::to_string(picture.width) + "px;height=" + std::to_string(picture.height) + "px";
    EXPECT_NE(after.substr(begin, data - begin).find(size), std::string_view::npos) << "shown at its own size";
    expectScaledScreen(picture, cursorBefore(after, begin), t, screen, 1, true);
}

// Every ESC backslash in `output` ends a string (DCS, APC or OSC) begun
// before it: a lone one is a parse error in kitty.
bool everyStringTerminatorEndsAString(std::string_view output) {
    bool open = false;
    for (std::size_t i = 0; i + 1 < output.size(); ++i) {
        if (output[i] != '\x1b') continue;
        const char next = output[i + 1];
        if (next == 'P' || next == '_' || next == ']') {
            open = true;
        } else if (next == '\\') {
            if (!open) return false;
            open = false;
        }
    }
    return true;
}

TEST_F(TerminalPtyTest, TheWayBackEndsNoStringThatIsNotOpen) {
    for (const Answers answers : {Answers::kitty, Answers::sixelTerminal, Answers::nothing}) {
        FakeTerminal t;
        t.answers = answers;
        const Session session = runInFakeTerminal(t, dir);
        EXPECT_EQ(session.status, 0);
        EXPECT_TRUE(everyStringTerminatorEndsAString(session.output)) << static_cast<int>(answers);
        // Last of all the title kept at the start comes back.
        const std::string_view end = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l\x1b[23;0t";
        ASSERT_GE(session.output.size(), end.size());
        EXPECT_EQ(session.output.substr(session.output.size() - end.size()), end);
        if (answers == Answers::kitty) {
            EXPECT_NE(session.output.rfind(std::string("\x1b_Ga=d\x1b\\") + std::string(end)), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace bodeplot
