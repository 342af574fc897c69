// The terminal display in a pseudo-terminal that plays the terminal: it
// answers the display's queries as a sixel terminal, as kitty, or not at
// all, and the pictures the program writes are decoded back into pixels and
// compared with the headless screenshot of the same file, scaled the same
// way.
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "picture_decoders.h"
#include "screen/font8x8.h"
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
    bool pixelsInWindowSize = true;             // TIOCGWINSZ tells the pixel size, else only CSI 16 t does
    int sixelMaxWidth = 0, sixelMaxHeight = 0;  // what the geometry query answers, 0 for an error
    std::string environment;                    // one more NAME=value, or none
    // Made this large once the picture shows (0: never), the largest sixel
    // (where it is answered) growing with it.
    int grownColumns = 0, grownRows = 0;
    bool atThePrompt = false;  // the name typed at the prompt whatever the size
};

struct Session {
    std::string output;          // everything the program wrote
    std::string queries;         // the queries it asked, up to each CSI c
    std::size_t enterAt = 0;     // where the output after Enter begins
    double promptSeconds = -1;   // from the start to the prompt
    double pictureSeconds = -1;  // from Enter to the last byte before "q"
    std::size_t grownAt = 0;     // where the output after the window grew begins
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
// queries, types the name with late answers in between (or names the file
// on the command line), waits for the picture, types q.
Session runInFakeTerminal(const FakeTerminal& started, const TempDir& dir) {
    FakeTerminal t = started;  // as it is now
    Session session;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(t.columns);
    size.ws_row = static_cast<unsigned short>(t.rows);
    if (t.pixelsInWindowSize) {
        size.ws_xpixel = static_cast<unsigned short>(t.columns * t.cellWidth);
        size.ws_ypixel = static_cast<unsigned short>(t.rows * t.cellHeight);
    }
    // Typed at the prompt where the text screen's 25 rows fit; on the
    // command line where they do not.
    const bool named = t.rows < 25 && !t.atThePrompt;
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
        std::string name = "example.dat";
        char* argv[] = {const_cast<char*>(BODEPLOT_EXE), named ? name.data() : nullptr, nullptr};
        execve(BODEPLOT_EXE, argv, envp.data());
        _exit(127);
    }
    if (pid < 0) return session;
    std::size_t answeredUpTo = 0;
    bool typed = named;
    Clock::time_point enterTime = start, lastByte = start;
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
        // The prompt as text, or the text screen as a picture, whole and
        // nothing after it for a while.
        const bool pictureIn = t.atThePrompt && now - lastByte > 200ms &&
                               (session.output.find("\x1b_Ga=T") != std::string::npos ||
                                session.output.find("\x1bP") != std::string::npos);
        if (!typed && (session.output.find(prompt) != std::string::npos || pictureIn)) {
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
        if (typed && now - lastByte > 400ms && t.grownColumns > 0 && session.grownAt == 0) {
            if (t.sixelMaxWidth > 0) {
                t.sixelMaxWidth = t.grownColumns * t.cellWidth;
                t.sixelMaxHeight = t.grownRows * t.cellHeight;
            }
            t.columns = t.grownColumns;
            t.rows = t.grownRows;
            const winsize grown{static_cast<unsigned short>(t.rows), static_cast<unsigned short>(t.columns),
                                static_cast<unsigned short>(t.columns * t.cellWidth),
                                static_cast<unsigned short>(t.rows * t.cellHeight)};
            session.grownAt = session.output.size();
            ioctl(master, TIOCSWINSZ, &grown);  // the kernel tells the program with SIGWINCH
            lastByte = now;
            continue;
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

// The headless screen after `keys`: 640 x 200, true where lit.
std::vector<bool> headlessShot(const TempDir& dir, const std::string& keys) {
    const std::string shot = dir / "shot.png";
    const std::string command = "cd '" + dir.path + "' && '" + BODEPLOT_EXE + "' --display=headless --keys='" + keys +
                                "' --screenshot='" + shot + "' >/dev/null";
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

// The headless screenshot of the example's plot.
std::vector<bool> headlessScreen(const TempDir& dir) { return headlessShot(dir, "example.dat\\r"); }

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

// Where the screen lies in the terminal's pixels, by the rules for a
// picture: the largest whole scale s that fits (640 s x 400 s); below scale
// 1, 640 wide (or as wide as there is) and as high as there is, up to the
// proportions' height but at least 200; padded to whole bands of `band`
// rows, within the area (all but a cell of black all round) and the
// terminal's largest sixel; centred.
struct ScreenPlace {
    int x = 0, y = 0;           // from the terminal's top left corner
    int width = 0, height = 0;  // in the terminal's pixels
};

ScreenPlace expectedPlace(const FakeTerminal& t, int band) {
    const int areaWidth = (t.columns - 2) * t.cellWidth;
    const int areaHeight = (t.rows - 2) * t.cellHeight;
    int limitWidth = areaWidth, limitHeight = areaHeight;
    if (t.sixelMaxWidth > 0) {
        limitWidth = std::min(limitWidth, t.sixelMaxWidth);
        limitHeight = std::min(limitHeight, t.sixelMaxHeight);
    }
    limitHeight = limitHeight / band * band;
    ScreenPlace place;
    const int s = std::min(limitWidth / 640, limitHeight / 400);
    if (s >= 1) {
        place.width = 640 * s;
        place.height = 400 * s;
    } else {
        place.width = std::min(limitWidth, 640);
        place.height = std::min(limitHeight, std::max(200, (place.width * 5 + 4) / 8));
    }
    place.x = t.cellWidth + (areaWidth - place.width) / 2;
    place.y = t.cellHeight + (areaHeight - place.height) / 2;
    return place;
}

// The characters printed on the headless screen: (row, column) from 0 of
// each cell that holds exactly a printable character's glyph.
struct PrintedCell {
    int row, column;
    char c;
};

std::vector<PrintedCell> printedCells(const std::vector<bool>& screen) {
    std::vector<PrintedCell> cells;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            for (int c = '!'; c <= '~'; ++c) {
                const Glyph& glyph = glyphFor(static_cast<unsigned char>(c));
                bool same = true;
                for (int dy = 0; dy < 8 && same; ++dy) {
                    for (int dx = 0; dx < 8 && same; ++dx) {
                        same = screen[static_cast<std::size_t>((row * 8 + dy) * 640 + column * 8 + dx)] ==
                               (((glyph[static_cast<std::size_t>(dy)] >> (7 - dx)) & 1u) != 0);
                    }
                }
                if (same) {
                    cells.push_back({row, column, static_cast<char>(c)});
                    break;
                }
            }
        }
    }
    return cells;
}

// Checks a decoded picture placed at cell (row, column) against the
// headless screen. Wherever the picture has the screen's 640 x 200 pixels
// or more, exactly: picture row r of H shows screen row r x 200 / H, column
// c of W screen column c x 640 / W. Narrower, text stays text: the screen's
// character cells keep their places (cell i from picture column i W / 80),
// every occurrence of a character looks the same at the same cell width
// (each of its rows taken once),
// and "0" and "8", "c" and "o" stay apart. And the picture, padding
// included, never reaches past the area.
void expectShownScreen(const DecodedPicture& picture, std::pair<int, int> cell, const FakeTerminal& t,
                       const std::vector<bool>& screen, int band) {
    const ScreenPlace place = expectedPlace(t, band);
    const int originX = (cell.second - 1) * t.cellWidth, originY = (cell.first - 1) * t.cellHeight;
    // A cell of black all round: the last row stays free, so no sixel scrolls.
    ASSERT_GE(originX, t.cellWidth);
    ASSERT_GE(originY, t.cellHeight);
    ASSERT_LE(originX + picture.width, (t.columns - 1) * t.cellWidth);
    ASSERT_LE(originY + picture.height, (t.rows - 1) * t.cellHeight) << "the picture reaches past the area";
    if (t.sixelMaxWidth > 0) {
        EXPECT_LE(picture.width, t.sixelMaxWidth);
        EXPECT_LE(picture.height, t.sixelMaxHeight);
    }
    const int left = place.x - originX;
    ASSERT_GE(left, 0);
    ASSERT_EQ(picture.width, left + place.width) << "the picture is " << picture.width << " wide";
    // Centred, or at the top of its first cell where the padding would
    // not fit below.
    const int centredTop = place.y - originY;
    ASSERT_GE(centredTop, 0);
    const int top = picture.height >= centredTop + place.height && (picture.height - (centredTop + place.height)) < band
                        ? centredTop
                        : 0;
    ASSERT_GE(picture.height, top + place.height) << "the picture is " << picture.height << " high";
    EXPECT_LT(picture.height - (top + place.height), band) << "more padding than one band";
    const auto lit = [&](int x, int y) { return picture.at(left + x, top + y) == 0xFFFFFFu; };
    // Outside the screen's place, black.
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool inside = x >= left && y >= top && x < left + place.width && y < top + place.height;
            if (!inside && picture.at(x, y) != 0u && ++wrong <= 3)
                ADD_FAILURE() << "padding " << x << "," << y << " lit";
        }
    }
    if (place.width >= 640 && place.height >= 200) {
        for (int y = 0; y < place.height; ++y) {
            for (int x = 0; x < place.width; ++x) {
                const bool want =
                    screen[static_cast<std::size_t>((y * 200 / place.height) * 640 + x * 640 / place.width)];
                if (lit(x, y) != want && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " of the screen's place is " << lit(x, y);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // Text as text, at every size.
    ASSERT_GE(place.height, 200) << "no case here is lower than the screen";
    std::map<std::pair<char, int>, std::vector<bool>> looks;  // (character, cell width): its pixels
    int textLit = 0, textCells = 0, glyphLit = 0, glyphCells = 0;
    for (const PrintedCell& p : printedCells(screen)) {
        const int first = p.column * place.width / 80, end = (p.column + 1) * place.width / 80;
        // Each of the cell's 8 screen rows once, where it first shows.
        std::vector<bool> pixels;
        for (int y = 0, shown = -1; y < place.height; ++y) {
            const int row = y * 200 / place.height;
            if (row / 8 != p.row || row == shown) continue;
            shown = row;
            for (int x = first; x < end; ++x) pixels.push_back(lit(x, y));
        }
        ASSERT_NE(std::find(pixels.begin(), pixels.end(), true), pixels.end()) << p.c << " lost";
        // No stroke grows into the blank column that keeps characters apart.
        for (std::size_t at = static_cast<std::size_t>(end - first - 1); at < pixels.size();
             at += static_cast<std::size_t>(end - first)) {
            if (p.c != '_') {
                EXPECT_FALSE(pixels[at]) << "'" << p.c << "' at column " << p.column + 1 << " touches the next";
            }
        }
        const Glyph& glyph = glyphFor(static_cast<unsigned char>(p.c));
        for (const std::uint8_t bits : glyph) glyphLit += std::popcount(bits);
        glyphCells += 64;
        textLit += static_cast<int>(std::count(pixels.begin(), pixels.end(), true));
        textCells += static_cast<int>(pixels.size());
        const auto [at, added] = looks.emplace(std::pair{p.c, end - first}, pixels);
        EXPECT_TRUE(added || at->second == pixels)
            << "'" << p.c << "' at row " << p.row + 1 << ", column " << p.column + 1 << " looks unlike the others";
    }
    // Text as light as on the screen: no blots.
    const double litShare = static_cast<double>(textLit) / textCells,
                 glyphShare = static_cast<double>(glyphLit) / glyphCells;
    EXPECT_LT(litShare, glyphShare * 1.2);
    for (const auto& [a, b] : {std::pair{'0', '8'}, std::pair{'c', 'o'}}) {
        for (int width = 1; width <= 8 * place.width / 640 + 1; ++width) {
            const auto one = looks.find({a, width}), other = looks.find({b, width});
            if (one != looks.end() && other != looks.end()) {
                EXPECT_NE(one->second, other->second) << a << " looks like " << b;
            }
        }
    }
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

std::string describe(const FakeTerminal& t) {
    return std::to_string(t.columns) + "x" + std::to_string(t.rows) + " cells of " + std::to_string(t.cellWidth) + "x" +
           std::to_string(t.cellHeight);
}

void expectTheExampleRan(const Session& session) {
    EXPECT_EQ(session.status, 0);
    // The name arrived as typed: the late answers did not leak into it.
    EXPECT_EQ(session.output.find("File not found"), std::string::npos);
}

// One picture per plot, in the terminal's protocol, showing the screen by
// the rules at every size, never scrolling the terminal: sixel terminals
// and kitty, at whole scales, between them, and below the screen's width.
TEST_F(TerminalPtyTest, PicturesShowTheScreenAtEverySizeAndNeverScroll) {
    const std::vector<bool> screen = headlessScreen(dir);
    ASSERT_EQ(screen.size(), 640u * 200u);
    constexpr Answers sixel = Answers::sixelTerminal, kitty = Answers::kitty;
    const FakeTerminal cases[] = {
        // Whole scales.
        {sixel, 80, 25, 10, 20, true, 0, 0, ""},         // 400 rows: not whole bands
        {sixel, 100, 30, 9, 17, true, 0, 0, ""},         // centred off the cells
        {sixel, 200, 60, 10, 20, false, 0, 0, ""},       // scale 2; cell size only from CSI 16 t
        {sixel, 240, 70, 8, 18, true, 0, 0, ""},         // scale 3
        {sixel, 200, 60, 12, 24, true, 1000, 1000, ""},  // the terminal's largest sixel leaves scale 1
        {kitty, 80, 25, 10, 20, true, 0, 0, ""},
        {kitty, 100, 30, 9, 18, true, 0, 0, ""},
        {kitty, 180, 55, 10, 20, true, 0, 0, ""},   // scale 2
        {kitty, 200, 60, 10, 20, true, 0, 0, ""},   // 1160 rows inside the black cells: scale 2
        {kitty, 200, 60, 12, 24, false, 0, 0, ""},  // cell size only from CSI 16 t
        // Between scale 1 and the screen's 640 x 200: every pixel.
        {sixel, 80, 24, 8, 16, true, 0, 0, ""},   // 640 x 368, in 61 bands
        {kitty, 80, 24, 8, 16, true, 0, 0, ""},   // 640 x 384
        {sixel, 80, 21, 10, 20, true, 0, 0, ""},  // 800 x 400: 402 rows of bands would scroll
        {kitty, 90, 23, 8, 16, true, 0, 0, ""},   // wider than 640, lower than 400
        {sixel, 60, 14, 11, 19, true, 0, 0, ""},  // 660 x 247
        // Narrower than the screen.
        {kitty, 71, 22, 9, 18, true, 0, 0, ""},   // kitty's default window: 639 x 396
        {sixel, 100, 40, 6, 13, true, 0, 0, ""},  // 600 x 507: as high as its proportions
        // The sizes terminals open at: tmux in xterm, GNU screen, a small window.
        {sixel, 80, 23, 10, 20, true, 0, 0, ""},  // 800 x 440 less the last row: 640 x 402 in bands
        {kitty, 80, 22, 10, 20, true, 0, 0, ""},  // 800 x 440: scale 1
        {sixel, 60, 20, 10, 20, true, 0, 0, ""},  // 600 x 380: shrunk
        {kitty, 60, 20, 9, 18, true, 0, 0, ""},   // 540 x 360: shrunk
    };
    for (const FakeTerminal& t : cases) {
        SCOPED_TRACE((t.answers == sixel ? "sixel " : "kitty ") + describe(t));
        const Session session = runInFakeTerminal(t, dir);
        expectTheExampleRan(session);
        const std::string_view after = std::string_view(session.output).substr(session.enterAt);
        DecodedPicture picture;
        std::size_t begin = 0, bytes = 0, chunks = 1;
        if (t.answers == sixel) {
            EXPECT_NE(session.queries.find("\x1b[?2;1;0S"), std::string::npos) << "the largest sixel asked";
            EXPECT_EQ(session.queries.find("\x1b[16t") != std::string::npos, !t.pixelsInWindowSize);
            ASSERT_EQ(count(after, "\x1bP"), 1) << "one picture for the plot";
            begin = after.find("\x1bP");
            const std::size_t end = after.find("\x1b\\", begin);
            ASSERT_NE(end, std::string_view::npos);
            bytes = end + 2 - begin;
            picture = testkit::decodeSixel(after.substr(begin, bytes));
            ASSERT_TRUE(picture.ok());
            EXPECT_EQ(picture.height % 6, 0);
        } else {
            EXPECT_EQ(session.queries.find("\x1b[?2;"), std::string::npos) << "kitty logs the sixel query as an error";
            const std::vector<testkit::KittyImage> images = testkit::kittyImages(after);
            ASSERT_EQ(images.size(), 1u) << "one picture for the plot";
            const testkit::KittyImage& image = images[0];
            EXPECT_NE(image.keys.find("f=100"), std::string::npos) << image.keys;
            EXPECT_LE(image.largestChunk, 4096u);
            begin = after.find("\x1b_Ga=T");
            EXPECT_LT(after.rfind("\x1b_Ga=d\x1b\\", begin), begin) << "the previous picture deleted first";
            bytes = after.rfind("\x1b\\", after.find("\x1b[?1l", begin)) + 2 - begin;
            chunks = image.chunks;
            picture = testkit::decodePng(image.payload);
            ASSERT_TRUE(picture.ok());
        }
        // The cursor moves past a sixel image: it keeps off the last row,
        // padding included. Kitty's stays.
        expectShownScreen(picture, cursorBefore(after, begin), t, screen, t.answers == sixel ? 6 : 1);
        std::printf("%s %dx%d cells of %dx%d: %dx%d, %zu bytes in %zu chunks, Enter to the last byte %.1f ms\n",
                    t.answers == sixel ? "sixel" : "kitty", t.columns, t.rows, t.cellWidth, t.cellHeight, picture.width,
                    picture.height, bytes, chunks, session.pictureSeconds * 1000);
    }
}

// Narrow windows, where an image would shrink the cells until a slashed
// zero reads as an eight (or one glyph as another): the plot comes in
// symbols, its numbers printed as text, every zero a zero. One a little
// wider takes the image, its zeros and eights apart.
TEST_F(TerminalPtyTest, NoZeroReadsAsAnEightInANarrowWindow) {
    testkit::writeFile(dir / "example.dat", [] {
        std::ifstream file(std::string(BODEPLOT_SOURCE_DIR) + "/examples/bandpass.dat", std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }());
    constexpr Answers sixel = Answers::sixelTerminal, kitty = Answers::kitty;
    const FakeTerminal narrow[] = {
        // xterm -ti vt340's 6 x 13 cells, kitty's 9 x 18.
        {sixel, 54, 24, 6, 13, true, 0, 0, ""}, {sixel, 56, 24, 6, 13, true, 0, 0, ""},
        {sixel, 60, 24, 6, 13, true, 0, 0, ""}, {sixel, 64, 24, 6, 13, true, 0, 0, ""},
        {sixel, 80, 24, 6, 13, true, 0, 0, ""}, {kitty, 42, 22, 9, 18, true, 0, 0, ""},
    };
    for (const FakeTerminal& t : narrow) {
        SCOPED_TRACE((t.answers == sixel ? "sixel " : "kitty ") + describe(t));
        const Session session = runInFakeTerminal(t, dir);
        expectTheExampleRan(session);
        const std::string_view after = std::string_view(session.output).substr(session.enterAt);
        EXPECT_EQ(after.find("\x1bP"), std::string_view::npos) << "no sixel";
        EXPECT_EQ(after.find("\x1b_Ga=T"), std::string_view::npos) << "no kitty image";
        for (const char* number : {"100000", "-180", "-53.979", "-.036834"}) {
            EXPECT_NE(after.find(number), std::string_view::npos) << number << " as text";
        }
    }
    // From 480 pixels inside the black cells, the image.
    const FakeTerminal wide{sixel, 82, 24, 6, 13, true, 0, 0, ""};
    const Session session = runInFakeTerminal(wide, dir);
    const std::string_view after = std::string_view(session.output).substr(session.enterAt);
    const std::size_t begin = after.find("\x1bP");
    ASSERT_NE(begin, std::string_view::npos);
    const DecodedPicture picture = testkit::decodeSixel(after.substr(begin, after.find("\x1b\\", begin) + 2 - begin));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(picture.width, 480);
    expectShownScreen(picture, cursorBefore(after, begin), wide, headlessScreen(dir), 6);
}

// The headless screen at the prompt, the cursor's bar (its cell's two
// bottom pixel rows, after the prompt: row 18, column 41) lit.
std::vector<bool> headlessPrompt(const TempDir& dir) {
    std::vector<bool> lit = headlessShot(dir, "");
    if (lit.empty()) return lit;
    for (int y = 18 * 8 - 2; y < 18 * 8; ++y) {
        for (int x = 40 * 8; x < 41 * 8; ++x) lit[static_cast<std::size_t>(y * 640 + x)] = true;
    }
    return lit;
}

// The text screen at the sizes terminals open at: tmux in a default xterm
// (80 x 23), GNU screen's 80 x 22, kitty's first window (71 x 22 cells of
// 9 x 18) and a small sixel terminal. From 80 x 12 as text; narrower, in a
// terminal that shows pictures, as a picture of the window's pixels (light
// grey on black) by the same rules as the plot's. The name typed at the
// prompt brings the plot.
TEST_F(TerminalPtyTest, TheTextScreenShowsAtTheSizesTerminalsOpenAt) {
    const std::vector<bool> screen = headlessPrompt(dir);
    ASSERT_EQ(screen.size(), 640u * 200u);
    constexpr Answers sixel = Answers::sixelTerminal, kitty = Answers::kitty, nothing = Answers::nothing;
    const FakeTerminal cases[] = {
        {nothing, 80, 23, 10, 20, true, 0, 0, "", 0, 0, true},
        {nothing, 80, 22, 10, 20, true, 0, 0, "", 0, 0, true},
        {kitty, 71, 22, 9, 18, true, 0, 0, "", 0, 0, true},
        {sixel, 60, 20, 10, 20, true, 0, 0, "", 0, 0, true},
    };
    for (const FakeTerminal& t : cases) {
        SCOPED_TRACE(describe(t));
        const Session session = runInFakeTerminal(t, dir);
        expectTheExampleRan(session);
        ASSERT_GT(session.enterAt, 0u) << "the name typed at the prompt";
        const std::string_view before = std::string_view(session.output).substr(0, session.enterAt);
        const std::string_view after = std::string_view(session.output).substr(session.enterAt);
        if (t.answers == nothing) {
            // As text: the banner, the prompt and the name, the plot in symbols.
            EXPECT_NE(before.find("Screen Plot Routine"), std::string_view::npos);
            EXPECT_NE(before.find("Name of input file (D:\\Path\\Name.ext) ?"), std::string_view::npos);
            EXPECT_NE(session.output.find("\x1b[18;51Ht"), std::string::npos)
                << "the name as typed, to its last letter";
            EXPECT_NE(after.find("Press Q/ q to exit"), std::string_view::npos);
            EXPECT_EQ(session.output.find("bodeplot needs"), std::string::npos);
            continue;
        }
        EXPECT_EQ(session.output.find("bodeplot needs"), std::string::npos) << "no notice";
        DecodedPicture picture;
        std::size_t begin = 0;
        if (t.answers == sixel) {
            begin = before.rfind("\x1bP");
            ASSERT_NE(begin, std::string_view::npos);
            picture = testkit::decodeSixel(before.substr(begin, before.find("\x1b\\", begin) + 2 - begin));
        } else {
            const std::vector<testkit::KittyImage> images = testkit::kittyImages(before);
            ASSERT_FALSE(images.empty());
            begin = before.rfind("\x1b_Ga=T");
            picture = testkit::decodePng(images.back().payload);
        }
        ASSERT_TRUE(picture.ok());
        // Light grey on black, the window's colours (to a sixel's percent);
        // then checked as the plot's pictures are.
        const auto grey = [](std::uint32_t p) {
            for (const int shift : {0, 8, 16}) {
                if (std::abs(static_cast<int>((p >> shift) & 0xFF) - 0xAA) > 2) return false;
            }
            return true;
        };
        int notGrey = 0;
        for (std::uint32_t& p : picture.pixels) {
            if (p != 0 && !grey(p)) ++notGrey;
            if (p != 0) p = 0xFFFFFFu;
        }
        EXPECT_EQ(notGrey, 0);
        expectShownScreen(picture, cursorBefore(before, begin), t, screen, t.answers == sixel ? 6 : 1);
        // The plot after the name, in white.
        EXPECT_NE(after.find(t.answers == sixel ? "\x1bP" : "\x1b_Ga=T"), std::string_view::npos);
        std::printf("%s %dx%d cells of %dx%d: the text screen as a %dx%d picture\n",
                    t.answers == sixel ? "sixel" : "kitty", t.columns, t.rows, t.cellWidth, t.cellHeight, picture.width,
                    picture.height);
    }
}

// A sixel window made larger: the terminal is asked its largest sixel
// again, and the plot comes again at the scale the new size holds.
TEST_F(TerminalPtyTest, ASixelWindowMadeLargerGetsALargerPicture) {
    FakeTerminal t;
    t.answers = Answers::sixelTerminal;
    t.sixelMaxWidth = 800;  // the window's pixels, as xterm answers
    t.sixelMaxHeight = 500;
    t.grownColumns = 160;
    t.grownRows = 50;
    const Session session = runInFakeTerminal(t, dir);
    expectTheExampleRan(session);
    ASSERT_GT(session.grownAt, session.enterAt);
    const auto sixelSize = [](std::string_view output) {
        const std::size_t begin = output.rfind("\x1bP");
        if (begin == std::string_view::npos) return std::pair{0, 0};
        const DecodedPicture picture =
            testkit::decodeSixel(output.substr(begin, output.find("\x1b\\", begin) + 2 - begin));
        return std::pair{picture.width, picture.height};
    };
    const std::string_view output(session.output);
    EXPECT_EQ(sixelSize(output.substr(session.enterAt, session.grownAt - session.enterAt)), (std::pair{640, 414}))
        << "scale 1 within 780 x 460, inside the black cells";
    EXPECT_EQ(count(output.substr(session.grownAt), "\x1b[?2;1;0S"), 1) << "asked again after the resize";
    EXPECT_EQ(sixelSize(output.substr(session.grownAt)), (std::pair{1280, 804})) << "scale 2 within 1580 x 960";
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
    const std::string size =
        "width=" + std::to_string(picture.width) + "px;height=" + std::to_string(picture.height) + "px";
    EXPECT_NE(after.substr(begin, data - begin).find(size), std::string_view::npos) << "shown at its own size";
    expectShownScreen(picture, cursorBefore(after, begin), t, screen, 1);
}

// The program on `arguments` in a terminal of `t`'s size that takes kitty
// pictures (forced, so that nothing is asked), or symbols: each of `steps`
// typed once the output has been quiet for a while, the output from each
// on (the first: the start) and the status.
struct SteppedSession {
    std::vector<std::string> outputs;
    int status = -1;
};

SteppedSession runSteps(const FakeTerminal& t, const char* picture, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& steps) {
    SteppedSession session;
    winsize size{static_cast<unsigned short>(t.rows), static_cast<unsigned short>(t.columns),
                 static_cast<unsigned short>(t.columns * t.cellWidth),
                 static_cast<unsigned short>(t.rows * t.cellHeight)};
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "PATH=/usr/bin:/bin",
                                        std::string("BODEPLOT_TERMINAL_PICTURE=") + picture};
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = arguments;
        std::vector<char*> argv{const_cast<char*>(BODEPLOT_EXE)};
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execve(BODEPLOT_EXE, argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) return session;
    const auto readQuiet = [&](std::string& out) {
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        for (;;) {
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, 20) > 0) {
                char buffer[65536];
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n <= 0) return;
                out.append(buffer, static_cast<std::size_t>(n));
                last = Clock::now();
            }
            if (Clock::now() - last > 300ms || Clock::now() - start > 10s) return;
        }
    };
    session.outputs.emplace_back();
    readQuiet(session.outputs.back());
    for (const std::string& step : steps) {
        writeAll(master, step);
        session.outputs.emplace_back();
        readQuiet(session.outputs.back());
    }
    writeAll(master, "q");
    std::string rest;
    readQuiet(rest);
    int status = 0;
    waitpid(pid, &status, 0);
    session.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(master);
    return session;
}

// The last title `output` sets, or "" for none.
std::string lastTitle(std::string_view output) {
    const std::size_t at = output.rfind("\x1b]2;");
    if (at == std::string_view::npos) return "";
    const std::size_t end = output.find("\x1b\\", at);
    return std::string(output.substr(at + 4, end - at - 4));
}

// The band a title names, as --band takes it, or "" for none.
std::string bandOfTitle(const std::string& title) {
    const std::size_t open = title.find(" ["), to = title.find(" to ", open), close = title.find(']', to);
    if (open == std::string::npos || to == std::string::npos || close == std::string::npos) return "";
    return title.substr(open + 2, to - open - 2) + ":" + title.substr(to + 4, close - to - 4);
}

// The export (-o) of `file` with `options`, one screen row of each two.
std::vector<bool> exportedScreen(const TempDir& dir, const std::string& file, const std::string& options) {
    const std::string png = dir / "export.png";
    const std::string command = "'" + std::string(BODEPLOT_EXE) + "' -o '" + png + "' " + options + " '" + file + "'";
    if (std::system(command.c_str()) != 0) return {};
    const DecodedPicture picture = testkit::decodePng(testkit::readFile(png));
    std::vector<bool> lit;
    for (int y = 0; y < picture.height; y += 2) {
        for (int x = 0; x < picture.width; ++x) lit.push_back(picture.at(x, y) != 0);
    }
    return lit;
}

// The mouse zooms: a drag (its columns inverted while under way), a wheel
// step, the next file in the band and a right-click back to the whole file,
// each picture the export of the band the title names. The terminal's
// cells map to the screen as the readout's do: 80 x 25 cells of 10 x 20 put
// the screen at scale 1 from pixel (80, 50), so that column C shows screen
// columns 10 C - 90 to 10 C - 81 and row 10 screen rows 65 to 74.
TEST_F(TerminalPtyTest, TheMouseZoomsIntoABandAndBack) {
    const std::string first = std::string(BODEPLOT_SOURCE_DIR) + "/examples/bandpass.dat";
    const std::string second = std::string(BODEPLOT_SOURCE_DIR) + "/examples/lowpass2.dat";
    FakeTerminal t;
    const SteppedSession session = runSteps(t, "kitty", {first, second},
                                            {"\x1b[<0;20;10M\x1b[<32;30;10M\x1b[<32;45;10M", "\x1b[<0;45;10m",
                                             "\x1b[<64;40;10M", "n", "\x1b[<2;40;10M\x1b[<2;40;10m"});
    EXPECT_EQ(session.status, 0);
    ASSERT_EQ(session.outputs.size(), 6u);
    struct Expected {
        const std::string* file;
        bool banded;
    };
    const Expected expected[] = {{&first, false}, {&first, false}, {&first, true},
                                 {&first, true},  {&second, true}, {&second, false}};
    std::string band;
    for (std::size_t step = 0; step < session.outputs.size(); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        const std::string& out = session.outputs[step];
        const std::vector<testkit::KittyImage> images = testkit::kittyImages(out);
        ASSERT_FALSE(images.empty()) << "no picture";
        const DecodedPicture picture = testkit::decodePng(images.back().payload);
        ASSERT_TRUE(picture.ok());
        const std::size_t begin = out.rfind("\x1b_Ga=T");
        if (step == 1) {
            // While the drag is under way: the plot with the columns it
            // selects inverted on the plot's rows.
            std::vector<bool> screen = exportedScreen(dir, first, "");
            for (int y = 8; y <= 186; ++y) {
                for (int x = 115; x <= 365; ++x) screen[static_cast<std::size_t>(y * 640 + x)].flip();
            }
            expectShownScreen(picture, cursorBefore(out, begin), t, screen, 1);
            continue;
        }
        const std::string title = lastTitle(out);
        if (step > 0) {
            EXPECT_EQ(title.find(expected[step].file == &first ? "bodeplot - bandpass.dat (1 of 2)"
                                                               : "bodeplot - lowpass2.dat (2 of 2)"),
                      0u)
                << title;
        }
        const std::string named = bandOfTitle(title);
        EXPECT_EQ(!named.empty(), expected[step].banded) << title;
        if (step == 4) {
            EXPECT_NE(named, band) << "the second file's own points";
        }
        band = named;
        const std::vector<bool> screen =
            exportedScreen(dir, *expected[step].file, named.empty() ? "" : "--band=" + named);
        ASSERT_EQ(screen.size(), 640u * 200u);
        expectShownScreen(picture, cursorBefore(out, begin), t, screen, 1);
    }
}

// In symbols the same gestures zoom: the title names the band, and a
// double-click shows the whole file again.
TEST_F(TerminalPtyTest, SymbolsZoomToo) {
    const std::string file = std::string(BODEPLOT_SOURCE_DIR) + "/examples/bandpass.dat";
    FakeTerminal t;
    t.columns = 100;
    t.rows = 30;
    const SteppedSession session = runSteps(t, "symbols", {"--band=100:", file},
                                            {"\x1b[<0;20;10M\x1b[<32;50;10M\x1b[<0;50;10m", "\x1b[<64;40;12M",
                                             "\x1b[<0;40;12M\x1b[<0;40;12m\x1b[<0;40;12M\x1b[<0;40;12m"});
    EXPECT_EQ(session.status, 0);
    ASSERT_EQ(session.outputs.size(), 4u);
    // The band of the command line, by its points: the lowest from 100 up.
    EXPECT_EQ(lastTitle(session.outputs[0]), "bodeplot - bandpass.dat [100.463 to 1e+05]");
    const std::string dragged = bandOfTitle(lastTitle(session.outputs[1]));
    const std::string wheeled = bandOfTitle(lastTitle(session.outputs[2]));
    EXPECT_FALSE(dragged.empty());
    EXPECT_FALSE(wheeled.empty());
    EXPECT_NE(dragged, wheeled);
    EXPECT_EQ(lastTitle(session.outputs[3]).find('['), std::string::npos) << lastTitle(session.outputs[3]);
    EXPECT_NE(session.outputs[3].find("Frequency"), std::string::npos) << "drawn again";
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
