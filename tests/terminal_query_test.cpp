// Reading the terminal's answers out of the input, choosing the way of
// drawing from them, and laying the picture out on the terminal.
#include "platform/terminal/terminal_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_image.h"
#include "platform/terminal/terminal_picture.h"
#include "screen/graphics_screen.h"

namespace bodeplot {
namespace {

// What the scanner passes on of `input`, fed whole or byte by byte (an
// answer split across reads is the same).
std::string scanned(const std::string& input, bool split, TerminalAnswers& answers, bool utf8 = true,
                    bool* holding = nullptr) {
    AnswerScanner scanner;
    scanner.setUtf8(utf8);
    std::string passedOn;
    if (split) {
        for (const char ch : input) scanner.feed(std::string_view(&ch, 1), answers, passedOn);
    } else {
        scanner.feed(input, answers, passedOn);
    }
    if (holding != nullptr) *holding = scanner.holding();
    return passedOn + scanner.release();
}

TEST(TerminalQueryTest, TheScannerTakesOutTheAnswersLibtermkeyCannotRead) {
    struct Case {
        std::string input;
        std::string passedOn;
        bool kitty;
        int sixelWidth, sixelHeight;
    };
    const std::vector<Case> cases = {
        {"\x1b_Gi=4207;OK\x1b\\", "", true, 0, 0},
        {"\x1b_Gi=4207;ENOTSUPPORTED:no\x1b\\", "", false, 0, 0},
        {"\x1b_Gi=99;OK\x1b\\", "", false, 0, 0},  // someone else's image
        {"\x1b[?2;0;1000;800S", "", false, 1000, 800},
        {"\x1b[?2;3;0S", "", false, 0, 0},  // an error status
        // The attributes, the cell size and keys go on to libtermkey.
        {"a\x1b[?62;4c\x1b[6;16;8tb", "a\x1b[?62;4c\x1b[6;16;8tb", false, 0, 0},
        {"\x1b[A\x1bOP\x1b" "x", "\x1b[A\x1bOP\x1bx", false, 0, 0},
        // Alt+_ followed by something that is no graphics answer.
        {"\x1b_x", "\x1b_x", false, 0, 0},
        {"x\x1b_Gi=4207;OK\x1b\\y\x1b[?2;0;640;480Sz", "xyz", true, 640, 480},
    };
    for (const Case& c : cases) {
        // Whole, and byte by byte: an answer split across reads is the same.
        for (const bool split : {false, true}) {
            TerminalAnswers answers;
            EXPECT_EQ(scanned(c.input, split, answers), c.passedOn) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.kitty, c.kitty) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.sixelMaxWidth, c.sixelWidth) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.sixelMaxHeight, c.sixelHeight) << testing::PrintToString(c.input);
        }
    }
}

TEST(TerminalQueryTest, AHeldEscapeIsReleasedAsTyped) {
    AnswerScanner scanner;
    TerminalAnswers answers;
    std::string passedOn;
    scanner.feed("q\x1b", answers, passedOn);
    EXPECT_EQ(passedOn, "q");
    EXPECT_TRUE(scanner.holding());
    EXPECT_EQ(scanner.release(), "\x1b");
    EXPECT_FALSE(scanner.holding());
    // A string that goes on too long is no answer, and no keys either.
    passedOn.clear();
    scanner.feed("\x1b_G" + std::string(300, 'x'), answers, passedOn);
    passedOn += scanner.release();
    EXPECT_EQ(passedOn, "");
    // Alt with "[" or "O" and nothing after: typed; an unfinished sequence
    // with more in it is dropped.
    for (const std::string typed : {"\x1b[", "\x1bO", "\x1b]", "\x1b\x1b"}) {
        scanner.feed(typed, answers, passedOn);
        EXPECT_EQ(scanner.release(), typed);
    }
    scanner.feed("\x1b[1;", answers, passedOn);
    EXPECT_EQ(scanner.release(), "");
    EXPECT_EQ(passedOn, "");
}

// Sequences that libtermkey misreads (a crash, or a read outside its
// tables) never reach it; the keys around them do.
TEST(TerminalQueryTest, OnlySequencesLibtermkeyReadsSafelyGoOn) {
    struct Case {
        std::string input;
        std::string passedOn;
        bool utf8 = true;
    };
    const std::vector<Case> cases = {
        // Intermediate bytes.
        {"a\x1b['Db", "ab"},
        {"\x1b[ D", ""},
        {"\x1b[#D", ""},
        {"\x1b[1'D", ""},
        {"\x1b[?2;0;-5;-5S", ""},  // a sixel answer with a sign
        // A private mark where no handler expects one.
        {"\x1b[?1A\x1b[>1;2c\x1b[=5D", ""},
        {"\x1b[1:2A\x1b[1;2?A", ""},
        // More parameters, or longer ones, than libtermkey holds.
        {"\x1b[" + std::string(16, ';') + "1A", ""},
        {"\x1b[" + std::string(15, ';') + "1A", "\x1b[" + std::string(15, ';') + "1A"},
        {"\x1b[1234567890A", ""},
        // A character key without its code.
        {"\x1b[;u\x1b[27;5~\x1b[27;5;~\x1b[027~", ""},
        {"\x1b[97;5u\x1b[27;5;97~", "\x1b[97;5u\x1b[27;5;97~"},
        // A control inside ends the sequence; Esc begins the next.
        {"\x1b[1\x1b[A", "\x1b[A"},
        {"\x1b[1\rx", "\rx"},
        // 8-bit CSI and SS3, and broken UTF-8, never go on.
        {"\x9b'D\x8f" "A", "'DA"},
        {"\xe2\x9b'D", "'D"},
        {"\xc3\xa9\xe2\x82\xac", "\xc3\xa9\xe2\x82\xac"},
        {"\xc0\xaf\xed\xa0\x80", ""},  // overlong, a surrogate
        {"\x9b'D\xe9", "'D\xe9", false},
        // OSC and DCS strings are dropped to their end.
        {"\x1b]52;c;SElKQUNL\x07q\x1bP1$r\x1b\\w", "qw"},
        // Keys, mouse reports and the answers libtermkey decodes go on.
        {"\x1b[1;5D\x1bOP\x1b[6~\x1b\x1b[A\x1bx", "\x1b[1;5D\x1bOP\x1b[6~\x1b\x1b[A\x1bx"},
        {"\x1b[<35;10;5M\x1b[?62;4c", "\x1b[<35;10;5M\x1b[?62;4c"},
        {"\x1b[<1;2M", ""},  // too few for a report
        // The old mouse report: three bytes as they come, kept printable.
        {"\x1b[M !\x9b\x1b[A", "\x1b[M !\x7f\x1b[A"},
    };
    for (const Case& c : cases) {
        for (const bool split : {false, true}) {
            TerminalAnswers answers;
            bool holding = true;
            EXPECT_EQ(scanned(c.input, split, answers, c.utf8, &holding), c.passedOn) << testing::PrintToString(c.input);
            EXPECT_FALSE(holding) << testing::PrintToString(c.input);
            EXPECT_EQ(answers.sixelMaxWidth, 0);
        }
    }
}

TEST(TerminalQueryTest, AbsurdSizesAreNoAnswer) {
    TerminalAnswers answers;
    std::string passedOn;
    AnswerScanner scanner;
    scanner.feed("\x1b[?2;0;65535;65535S\x1b[?2;0;16385;100S\x1b[?2;0;0;100S", answers, passedOn);
    EXPECT_EQ(answers.sixelMaxWidth, 0);
    scanner.feed("\x1b[?2;0;16384;16384S", answers, passedOn);
    EXPECT_EQ(answers.sixelMaxWidth, 16384);
    for (const long height : {999L, 65L, 0L, -5L}) {
        const long cell[] = {6, height, 9};
        TerminalAnswers none;
        EXPECT_TRUE(takeCsiAnswer('t', cell, 3, none));
        EXPECT_EQ(none.cellHeight, 0) << height;
    }
    const long cell[] = {6, 64, 64};
    EXPECT_TRUE(takeCsiAnswer('t', cell, 3, answers));
    EXPECT_EQ(answers.cellWidth, 64);
    EXPECT_FALSE(believablePixels(65535, 65535));
    EXPECT_TRUE(believableCell(64, 1));
    EXPECT_FALSE(believableCell(999, 20));
}

TEST(TerminalQueryTest, CsiAnswers) {
    TerminalAnswers answers;
    const long sixel[] = {62, 1, 4, 22};
    EXPECT_TRUE(takeCsiAnswer('c' | '?' << 8, sixel, 4, answers));
    EXPECT_TRUE(answers.attributesSeen);
    EXPECT_TRUE(answers.sixels);
    TerminalAnswers plain;
    const long noSixel[] = {62, 22};
    EXPECT_TRUE(takeCsiAnswer('c' | '?' << 8, noSixel, 2, plain));
    EXPECT_FALSE(plain.sixels);
    const long cell[] = {6, 17, 9};
    EXPECT_TRUE(takeCsiAnswer('t', cell, 3, answers));
    EXPECT_EQ(answers.cellWidth, 9);
    EXPECT_EQ(answers.cellHeight, 17);
    const long cursor[] = {3, 4};
    EXPECT_FALSE(takeCsiAnswer('R', cursor, 2, answers));
    // The queries end with the attributes, which every terminal answers.
    const std::string queries = terminalQueries(true);
    EXPECT_EQ(queries.substr(queries.size() - 3), "\x1b[c");
    EXPECT_NE(queries.find("\x1b[16t"), std::string::npos);
    EXPECT_EQ(terminalQueries(false).find("\x1b[16t"), std::string::npos);
}

TEST(TerminalQueryTest, TheWayOfDrawingFromTheAnswers) {
    TerminalAnswers none;
    EXPECT_EQ(pictureModeFromAnswers(none, PictureMode::sixels), PictureMode::sixels);  // nothing came: the environment
    TerminalAnswers plain;
    plain.attributesSeen = true;
    EXPECT_EQ(pictureModeFromAnswers(plain, PictureMode::sixels), PictureMode::symbols);
    EXPECT_EQ(pictureModeFromAnswers(plain, PictureMode::iterm2), PictureMode::iterm2);
    TerminalAnswers sixel = plain;
    sixel.sixels = true;
    EXPECT_EQ(pictureModeFromAnswers(sixel, PictureMode::symbols), PictureMode::sixels);
    TerminalAnswers kitty = sixel;
    kitty.kitty = true;
    EXPECT_EQ(pictureModeFromAnswers(kitty, PictureMode::symbols), PictureMode::kitty);

    std::string a = "BODEPLOT_TERMINAL_PICTURE=kitty", b = "BODEPLOT_TERMINAL_PICTURE=bogus", t = "TERM=xterm";
    char* forced[] = {t.data(), a.data(), nullptr};
    char* bogus[] = {b.data(), nullptr};
    char* unset[] = {t.data(), nullptr};
    EXPECT_EQ(forcedPictureMode(forced), PictureMode::kitty);
    EXPECT_EQ(forcedPictureMode(bogus), std::nullopt);
    EXPECT_EQ(forcedPictureMode(unset), std::nullopt);

    std::string linuxConsole = "TERM=linux", tmux = "TMUX=/tmp/tmux-0/default,1,0";
    char* console[] = {linuxConsole.data(), nullptr};
    char* multiplexer[] = {t.data(), tmux.data(), nullptr};
    EXPECT_TRUE(mayAskTerminal(unset));
    EXPECT_FALSE(mayAskTerminal(console));
    EXPECT_FALSE(mayAskTerminal(multiplexer));
}

TEST(TerminalImageTest, LayoutAtWholeScalesCentred) {
    struct Case {
        int columns, rows, cellWidth, cellHeight, maxWidth, maxHeight, band;
        ImageLayout layout;
    };
    const Case cases[] = {
        // 800 x 480: scale 1, 80 pixels each side, 40 above.
        {80, 24, 10, 20, 0, 0, 6, {8, 2, 640, 402, 0, 0, 640, 400}},
        {80, 24, 10, 20, 0, 0, 1, {8, 2, 640, 400, 0, 0, 640, 400}},
        // 900 x 522: 130 and 61, inside cells 14 and 3.
        {100, 29, 9, 18, 0, 0, 1, {14, 3, 644, 407, 4, 7, 640, 400}},
        // 2000 x 1180: scale 2, 360 and 190 pixels; 810 rows are 135 bands.
        {200, 59, 10, 20, 0, 0, 6, {36, 9, 1280, 810, 0, 10, 1280, 800}},
        // 2400 x 1416: scale 3.
        {200, 59, 12, 24, 0, 0, 1, {20, 4, 1920, 1212, 0, 12, 1920, 1200}},
        // The terminal's largest sixel, 1000 x 1000, leaves scale 1.
        {200, 59, 12, 24, 1000, 1000, 6, {73, 21, 644, 408, 4, 4, 640, 400}},
        // 640 x 384 is too small for scale 1: 640 wide, every row there is.
        {80, 24, 8, 16, 0, 0, 1, {0, 0, 640, 384, 0, 0, 640, 384}},
        // In bands of six, 384 rows are 64 bands; 23 rows of 13 keep 294.
        {80, 24, 8, 16, 0, 0, 6, {0, 0, 640, 384, 0, 0, 640, 384}},
        {80, 23, 6, 13, 0, 0, 6, {0, 0, 480, 294, 0, 0, 480, 294}},
        // 800 x 400: scale 1, but 402 rows of bands would not fit.
        {80, 20, 10, 20, 0, 0, 6, {8, 0, 640, 396, 0, 0, 640, 396}},
        // Narrower than 640: as wide as there is, and here as high.
        {71, 22, 9, 18, 0, 0, 1, {0, 0, 639, 396, 0, 0, 639, 396}},
        // 500 x 600: 500 wide, 313 high as its proportions, centred.
        {50, 30, 10, 20, 0, 0, 1, {0, 7, 500, 316, 0, 3, 500, 313}},
        {0, 24, 8, 16, 0, 0, 1, {}},
        // 65535 x 65535 cells of 64 pixels: scale 8 at most, centred.
        {65535, 65535, 64, 64, 0, 0, 1, {32727, 32742, 5152, 3232, 32, 32, 5120, 3200}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layoutImage(c.columns, c.rows, c.cellWidth, c.cellHeight, c.maxWidth, c.maxHeight, c.band), c.layout)
            << c.columns << "x" << c.rows << " of " << c.cellWidth << "x" << c.cellHeight;
    }
}

TEST(TerminalImageTest, ShrinkingKeepsOnePixelLines) {
    GraphicsScreen g;
    for (int x = 0; x < rasterWidth; ++x) setPixel(g, x, 101, true);
    for (int y = 0; y < rasterHeight; ++y) setPixel(g, 333, y, true);
    const ImageLayout layout = layoutImage(40, 12, 8, 16, 0, 0, 1);  // 320 x 192 at most
    ASSERT_LT(layout.screenWidth, rasterWidth);
    ASSERT_LT(layout.screenHeight, rasterHeight);
    // The symbols' scaling and the pictures' cell by cell one.
    for (const OneBitImage& image : {scaledImage(g.bits.data(), layout), pictureImage(g.bits.data(), layout)}) {
        int across = 0, down = 0;
        for (int y = 0; y < image.height; ++y) {
            int lit = 0;
            for (int x = 0; x < image.width; ++x) lit += image.at(x, y);
            if (lit >= layout.screenWidth) ++across;
        }
        for (int x = 0; x < image.width; ++x) {
            int lit = 0;
            for (int y = 0; y < image.height; ++y) lit += image.at(x, y);
            if (lit >= layout.screenHeight) ++down;
        }
        // A pixel lights where any raster pixel it shows is lit: a line
        // stays, one or two pixels wide.
        EXPECT_GE(across, 1);
        EXPECT_LE(across, 2);
        EXPECT_GE(down, 1);
        EXPECT_LE(down, 2);
    }
}

TEST(TerminalPictureTest, SymbolsShowPrintedCharactersAsThemselves) {
    GraphicsScreen g;
    setGraphicsMode(g);
    const std::string text = "Press Q/ q";
    for (std::size_t i = 0; i < text.size(); ++i) putCell(g, 23, 30 + static_cast<int>(i), text[i]);
    putCell(g, 5, 5, 'X');
    for (int y = 0; y < rasterHeight; ++y) setPixel(g, 36, y, true);  // a line through the X's cell
    std::string term = "TERM=screen";
    char* env[] = {term.data(), nullptr};
    const TerminalPicture picture(env, true);
    const std::string out = picture.convert(g.bits.data(), {80, 25}, g.characters.data());
    std::vector<std::string> lines;
    for (std::size_t at = 0; at <= out.size();) {
        const std::size_t end = std::min(out.find('\n', at), out.size());
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_NE(lines[22].find("Press Q/ q"), std::string::npos) << lines[22];
    EXPECT_EQ(lines[4].find('X'), std::string::npos) << "the line went through it: symbols";
}

}  // namespace
}  // namespace bodeplot
