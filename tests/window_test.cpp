// The window display under SDL's dummy video driver: what it draws, read
// back from the renderer, and the keys it makes of SDL's events.
#include "platform/window/window_display.h"
#include "platform/window/window_open.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "core/run_end.h"
#include "platform/kit/screen_picture.h"
#include "platform/kit/script_display.h"
#include "platform/kit/title_readout.h"
#include "platform/window/window_keys.h"
#include "plotter/file_list.h"
#include "plotter/picture_run.h"
#include "plotter/run.h"
#include "test_files.h"

namespace bodeplot {
namespace {

constexpr int width = rasterWidth;
constexpr int height = 2 * rasterHeight;

class WindowDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string whyNot;
        display_ = openWindowDisplay(whyNot);
        ASSERT_NE(display_, nullptr) << whyNot;
    }

    WindowDisplay& window() { return dynamic_cast<WindowDisplay&>(*display_); }

    std::vector<std::uint32_t> shown(int expectedWidth = width, int expectedHeight = height) {
        int w = 0, h = 0;
        std::vector<std::uint32_t> pixels = window().shownPixels(w, h);
        EXPECT_EQ(w, expectedWidth);
        EXPECT_EQ(h, expectedHeight);
        return pixels;
    }

    std::unique_ptr<Display> display_;
};

TextScreen sampleText() {
    TextScreen text;
    clearTextScreen(text);
    const std::string line = "Name of input file? A:\\X.DAT";
    for (std::size_t i = 0; i < line.size(); ++i) putCell(text, 3, static_cast<int>(i) + 1, line[i]);
    putCell(text, 25, 80, '#');
    text.cursor = {3, 29};
    return text;
}

bool insideBar(const PixelRect& bar, int x, int pictureY) {
    return x >= bar.x && x < bar.x + bar.width && pictureY >= bar.y && pictureY < bar.y + bar.height;
}

// Compares a 640 x 400 window with the picture, every picture row shown
// twice. The cursor's bar, when one is given, may be lit or not (it blinks)
// but must be one or the other as a whole.
void expectShowsPicture(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& picture,
                        std::optional<PixelRect> bar = std::nullopt) {
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(width * height));
    int wrong = 0, barLit = 0, barPicture = 0, barPixels = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t got = shown[static_cast<std::size_t>(y * width + x)];
            const std::uint32_t want = picture[static_cast<std::size_t>(y / 2 * width + x)];
            if (bar && insideBar(*bar, x, y / 2)) {
                ++barPixels;
                barLit += got == pictureGrey;
                barPicture += got == want;
            } else if (got != want && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    if (bar) {
        EXPECT_TRUE(barLit == barPixels || barPicture == barPixels) << "a partly drawn cursor";
    }
}

TEST_F(WindowDisplayTest, TextScreenShowsEveryRowTwiceWithTheCursorBar) {
    const TextScreen text = sampleText();
    display_->present(text, nullptr);
    expectShowsPicture(shown(), paintPicture(text, nullptr), cursorBar(text.cursor));
}

TEST_F(WindowDisplayTest, GraphicsScreenShowsWhiteOnBlackWithNoCursor) {
    const TextScreen text = sampleText();
    GraphicsScreen graphics;
    for (int x = 0; x < rasterWidth; x += 3) setPixel(graphics, x, x % rasterHeight, true);
    setPixel(graphics, 639, 199, true);
    display_->present(text, &graphics);
    expectShowsPicture(shown(), paintPicture(text, &graphics));
}

// The display keeps what it last showed so as to redraw only on a change;
// every change and every mode switch must still reach the window.
TEST_F(WindowDisplayTest, EveryChangeReachesTheWindow) {
    TextScreen text = sampleText();
    GraphicsScreen graphics;
    setPixel(graphics, 5, 5, true);
    display_->present(text, nullptr);
    display_->present(text, &graphics);
    expectShowsPicture(shown(), paintPicture(text, &graphics));

    display_->present(text, nullptr);
    expectShowsPicture(shown(), paintPicture(text, nullptr), cursorBar(text.cursor));

    putCell(text, 3, 1, 'Z');
    display_->present(text, nullptr);
    expectShowsPicture(shown(), paintPicture(text, nullptr), cursorBar(text.cursor));

    // Only the cursor moves: nothing may stay lit where it was.
    text.cursor = {10, 40};
    display_->present(text, nullptr);
    expectShowsPicture(shown(), paintPicture(text, nullptr), cursorBar(text.cursor));

    display_->present(text, &graphics);
    setPixel(graphics, 6, 6, true);
    display_->present(text, &graphics);
    expectShowsPicture(shown(), paintPicture(text, &graphics));
}

TEST_F(WindowDisplayTest, BiggerWindowScalesByWholeStepsLetterboxedAndSharp) {
    const TextScreen text = sampleText();
    GraphicsScreen graphics;
    for (int x = 0; x < rasterWidth; ++x) setPixel(graphics, x, (x * 7) % rasterHeight, true);
    display_->present(text, &graphics);
    display_->readKey(0);  // takes in the window's first events
    SDL_SetWindowSize(window().window(), 1400, 900);
    display_->readKey(0);  // takes in the resize, which redraws the picture
    const std::vector<std::uint32_t> picture = paintPicture(text, &graphics);
    const std::vector<std::uint32_t> pixels = shown(1400, 900);
    // 1400 x 900 holds the 640 x 400 picture twice over, not more: 1280 x 800 in the middle.
    constexpr int left = 60, top = 50;
    int wrong = 0;
    for (int y = 0; y < 900 && wrong < 5; ++y) {
        for (int x = 0; x < 1400 && wrong < 5; ++x) {
            const bool inside = x >= left && x < left + 1280 && y >= top && y < top + 800;
            const std::uint32_t want =
                inside ? picture[static_cast<std::size_t>((y - top) / 4 * rasterWidth + (x - left) / 2)] : pictureBlack;
            const std::uint32_t got = pixels[static_cast<std::size_t>(y * 1400 + x)];
            if (got != want) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << " not " << want;
            }
        }
    }
}

// A whole run on the window, ended (as a headless run is) when the typed keys
// are used up: the window shows to the last what the run handed over.
class UntilKeysUsedUp final : public Display {
public:
    explicit UntilKeysUsedUp(WindowDisplay& window) : window_(window) {}
    void present(const TextScreen& t, const GraphicsScreen* g) override { window_.present(t, g); }
    Key readKey(int) override {
        const Key key = window_.readKey(0);
        return key.kind == KeyKind::none ? Key{KeyKind::endOfInput, 0} : key;
    }
    void waitForInput(int) override {}
    void discardTypedKeys() override { window_.discardTypedKeys(); }
    void bell() override { window_.bell(); }
    void pause(int) override {}
    bool redirected() const override { return false; }
    void returnToStartMode(const TextScreen& t, const GraphicsScreen* g) override {
        lastText = t;
        if (g != nullptr) lastGraphics = *g;
        int w = 0, h = 0;
        lastShown = window_.shownPixels(w, h);
        lastTitle = SDL_GetWindowTitle(window_.window());
        window_.returnToStartMode(t, g);
    }
    const char* droppedFile() const override { return window_.droppedFile(); }
    void showFile(const ShownFile& file) override {
        if (file.count > 1) titles.push_back(fileTitle(file));
        window_.showFile(file);
    }

    std::vector<std::string> titles;  // of the files the run handed over, one of several each
    std::string lastTitle;            // the window's, at the end
    TextScreen lastText;
    std::optional<GraphicsScreen> lastGraphics;
    std::vector<std::uint32_t> lastShown;

private:
    WindowDisplay& window_;
};

void pushText(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushKeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST_F(WindowDisplayTest, AWholeRunShowsWhatTheRunLastHandedOver) {
    pushText("examples/example.dat");
    pushKeyDown(SDLK_RETURN);
    UntilKeysUsedUp run(window());
    EXPECT_THROW(runPlotter(run), RunEnded);
    const GraphicsScreen* graphics = run.lastGraphics ? &*run.lastGraphics : nullptr;
    const std::optional<PixelRect> bar =
        graphics ? std::nullopt : std::optional<PixelRect>(cursorBar(run.lastText.cursor));
    if (!graphics) {
        // Still in text mode (the plot was not reached): the name was typed there.
        std::string screen;
        for (const auto& row : run.lastText.cells) screen.append(row.data(), row.size());
        EXPECT_NE(screen.find("? examples/example.dat"), std::string::npos);
    }
    expectShowsPicture(run.lastShown, paintPicture(run.lastText, graphics), bar);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window is closed at the end";
}

void pushDrop(const std::string& path) {
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup(path.c_str());
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The plot of a file alone: the graphics screen its run of one file ends on,
// with no keys and no window.
class NoKeys final : public HiddenDisplay {
public:
    void returnToStartMode(const TextScreen&, const GraphicsScreen* g) override {
        if (g != nullptr) graphics = *g;
    }
    GraphicsScreen graphics;
};

GraphicsScreen plotOf(const std::string& path) {
    NoKeys display;
    EXPECT_THROW(runPlotter(display, NamedDataFile{path, 0}), RunEnded);
    return display.graphics;
}

std::string textOf(const TextScreen& text) {
    std::string screen;
    for (const auto& row : text.cells) screen.append(row.data(), row.size());
    return screen;
}

const std::string examples = BODEPLOT_SOURCE_DIR "/examples/";

// With several files the title names the file shown and where it stands.
TEST_F(WindowDisplayTest, TheTitleNamesTheFileShownAmongSeveral) {
    pushText("nn p");
    UntilKeysUsedUp run(window());
    EXPECT_THROW(
        runPlotterOverFiles(
            run, {{examples + "lowpass1.dat", 0}, {examples + "bandpass.dat", 0}, {examples + "linear.dat", 0}}),
        RunEnded);
    const std::vector<std::string> titles{"bodeplot - lowpass1.dat (1 of 3)", "bodeplot - bandpass.dat (2 of 3)",
                                          "bodeplot - linear.dat (3 of 3)", "bodeplot - bandpass.dat (2 of 3)"};
    EXPECT_EQ(run.titles, titles);
    EXPECT_EQ(run.lastTitle, "bodeplot - bandpass.dat (2 of 3)");
    ASSERT_TRUE(run.lastGraphics);
    EXPECT_EQ(run.lastGraphics->bits, plotOf(examples + "bandpass.dat").bits);
}

// A file dropped at the prompt answers it; one dropped on the plot joins the
// files after the one shown, and shows; a directory dropped is its files.
TEST_F(WindowDisplayTest, AFileDroppedAnswersThePromptOrJoinsTheFilesAndShows) {
    testkit::TempDir folder;
    testkit::writeFile(folder / "b.dat", testkit::readFile(examples + "lowpass1.dat"));
    testkit::writeFile(folder / "a.dat", testkit::readFile(examples + "bandpass.dat"));
    pushText("abc");
    pushDrop(examples + "lowpass1.dat");
    pushDrop(examples + "linear.dat");
    pushDrop(folder.path);
    UntilKeysUsedUp run(window());
    EXPECT_THROW(runPlotterOverFiles(run, {}), RunEnded);
    const std::vector<std::string> titles{"bodeplot - linear.dat (2 of 2)", "bodeplot - a.dat (3 of 4)"};
    EXPECT_EQ(run.titles, titles);
    ASSERT_TRUE(run.lastGraphics);
    EXPECT_EQ(run.lastGraphics->bits, plotOf(examples + "bandpass.dat").bits);
    EXPECT_NE(textOf(run.lastText).find("Name of input file (D:\\Path\\Name.ext) ? " + folder / "a.dat"),
              std::string::npos);
}

// A dropped name with controls in it shows quoted at the prompt, as one
// named on the command line does: no escape reaches the screen's cells.
TEST_F(WindowDisplayTest, ADroppedNameWithControlsShowsQuoted) {
    testkit::TempDir folder;
    const std::string name = "a\x1b[31mb.dat";
    testkit::writeFile(folder / name, testkit::readFile(examples + "lowpass1.dat"));
    pushDrop(folder / name);
    UntilKeysUsedUp run(window());
    EXPECT_THROW(runPlotterOverFiles(run, {}), RunEnded);
    const std::string screen = textOf(run.lastText);
    EXPECT_EQ(screen.find('\x1b'), std::string::npos);
    EXPECT_NE(screen.find("? '" + folder.path + "/a'$'\\033''[31mb.dat'"), std::string::npos) << screen;
}

TEST_F(WindowDisplayTest, KeysComeInTheOrderTyped) {
    pushText("ab");
    pushKeyDown(SDLK_LEFT, KMOD_LCTRL);
    pushKeyDown(SDLK_RETURN);
    pushText("q");
    display_->waitForInput(0);  // takes no key
    const Key expected[] = {characterKey('a'), characterKey('b'), extendedKey(scan::ctrlLeft), characterKey('\r'),
                            characterKey('q')};
    for (const Key& key : expected) {
        const Key got = display_->readKey(0);
        EXPECT_EQ(got.kind, key.kind);
        EXPECT_EQ(got.code, key.code);
    }
    EXPECT_EQ(display_->readKey(0).kind, KeyKind::none);
    EXPECT_EQ(display_->readKey(20).kind, KeyKind::none);
}

// Alt+Enter and F11 are the window's: they switch the full screen and never
// reach the run; with other modifiers the same keys are the run's as before.
TEST_F(WindowDisplayTest, FullScreenKeysBelongToTheWindow) {
    auto fullScreen = [&] { return (SDL_GetWindowFlags(window().window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    ASSERT_FALSE(fullScreen());
    pushKeyDown(SDLK_RETURN, KMOD_LALT);
    pushText("a");
    EXPECT_EQ(display_->readKey(0).code, 'a');
    EXPECT_TRUE(fullScreen());
    pushKeyDown(SDLK_KP_ENTER, KMOD_RALT);
    pushKeyDown(SDLK_F11);
    pushKeyDown(SDLK_F11, KMOD_LSHIFT);
    const Key shifted = display_->readKey(0);
    EXPECT_EQ(shifted.kind, extendedKey(0x87).kind);
    EXPECT_EQ(shifted.code, 0x87);
    EXPECT_TRUE(fullScreen()) << "switched off and on again";
    pushKeyDown(SDLK_F11);
    pushKeyDown(SDLK_RETURN);
    EXPECT_EQ(display_->readKey(0).code, '\r');
    EXPECT_FALSE(fullScreen());
    EXPECT_EQ(display_->readKey(0).kind, KeyKind::none);
}

TEST_F(WindowDisplayTest, DiscardedKeysAreGoneButNotTheFilesDropped) {
    pushText("abc");
    pushDrop("/tmp/x.dat");
    pushKeyDown(SDLK_F1);
    display_->discardTypedKeys();
    EXPECT_EQ(display_->readKey(0).kind, KeyKind::fileDropped);
    EXPECT_STREQ(display_->droppedFile(), "/tmp/x.dat");
    EXPECT_EQ(display_->readKey(0).kind, KeyKind::none);
}

// Closing the window is the user's way out; keys still waiting do not delay it.
void expectInputEndsForGood(Display& display, SDL_Event closing) {
    pushText("x");
    ASSERT_EQ(SDL_PushEvent(&closing), 1);
    EXPECT_EQ(display.readKey(2000).kind, KeyKind::endOfInput);
    EXPECT_EQ(display.readKey(-1).kind, KeyKind::endOfInput);
    display.waitForInput(-1);  // returns at once
    display.pause(1);
}

TEST_F(WindowDisplayTest, ClosingTheWindowEndsTheInputForGood) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window().window());
    expectInputEndsForGood(*display_, event);
}

TEST_F(WindowDisplayTest, QuittingEndsTheInputForGood) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    expectInputEndsForGood(*display_, event);
}

TEST_F(WindowDisplayTest, BellAndEndLeaveNothingOpen) {
    EXPECT_FALSE(display_->redirected());
    display_->bell();
    display_->bell();
    display_->returnToStartMode(sampleText(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(display_->readKey(-1).kind, KeyKind::endOfInput);
}

// Keys from single events, without a window.
}  // namespace
}  // namespace bodeplot
