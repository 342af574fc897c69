// The way of drawing: from the environment, from chafa's terminal
// database, and from what the terminal answered.
#include "platform/terminal/terminal_picture_mode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_query.h"
#include "test_files.h"

namespace bodeplot {
namespace {

using testkit::Environment;

// Only the environment decides here; no terminal answers are involved. An empty environment gives
// symbols, and a multiplexer outweighs a variable that names an image-capable terminal.
TEST(TerminalPictureModeTest, ModeFromTheEnvironment) {
    struct Case {
        std::vector<std::string> environment;
        PictureMode mode;
    };
    const std::vector<Case> cases = {
        {{"TERM=xterm-kitty"}, PictureMode::kitty},
        {{"TERM=mlterm"}, PictureMode::sixels},
        {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, PictureMode::iterm2},
        {{"TERM=xterm-256color"}, PictureMode::symbols},
        {{"TERM=linux"}, PictureMode::symbols},
        {{}, PictureMode::symbols},
        // Inside tmux or screen images are unreliable, whatever the outer terminal.
        {{"TERM=xterm-kitty", "TMUX=/tmp/tmux-0/default,1,0"}, PictureMode::symbols},
        {{"TERM=screen", "TERM_PROGRAM=iTerm.app"}, PictureMode::symbols},
        {{"TERM=tmux-256color", "TERM_PROGRAM=iTerm.app"}, PictureMode::symbols},
    };
    for (const Case& c : cases) {
        Environment env(c.environment);
        EXPECT_EQ(TerminalPicture(env.get(), true).mode(), c.mode) << testing::PrintToString(c.environment);
    }
}

// The answers are ranked: kitty before sixels, and both before the environment's choice. Without
// either, an answering terminal loses a sixels guess but keeps iterm2.
TEST(TerminalPictureModeTest, TheWayOfDrawingFromTheAnswers) {
    TerminalAnswers none;
    EXPECT_EQ(pictureModeFromAnswers(none, PictureMode::sixels), PictureMode::sixels);  // nothing came: the environment
    TerminalAnswers plain;
    // This flag separates a terminal that answered without offering images from one that sent
    // nothing, where the environment's sixels stands.
    plain.attributesSeen = true;
    EXPECT_EQ(pictureModeFromAnswers(plain, PictureMode::sixels), PictureMode::symbols);
    EXPECT_EQ(pictureModeFromAnswers(plain, PictureMode::iterm2), PictureMode::iterm2);
    TerminalAnswers sixel = plain;
    sixel.sixels = true;
    EXPECT_EQ(pictureModeFromAnswers(sixel, PictureMode::symbols), PictureMode::sixels);
    // Copied from the sixel answers, so both image kinds are on offer and the result shows which
    // one wins.
    TerminalAnswers kitty = sixel;
    kitty.kitty = true;
    EXPECT_EQ(pictureModeFromAnswers(kitty, PictureMode::symbols), PictureMode::kitty);

    // The arrays below point into these strings, which must outlive them. Like a process
    // environment, each array ends with a null pointer.
    std::string a = "BODEPLOT_TERMINAL_PICTURE=kitty", b = "BODEPLOT_TERMINAL_PICTURE=bogus", t = "TERM=xterm";
    char* forced[] = {t.data(), a.data(), nullptr};
    char* bogus[] = {b.data(), nullptr};
    char* unset[] = {t.data(), nullptr};
    EXPECT_EQ(forcedPictureMode(forced), PictureMode::kitty);
    EXPECT_EQ(forcedPictureMode(bogus), std::nullopt);
    EXPECT_EQ(forcedPictureMode(unset), std::nullopt);

    // The multiplexer case reuses TERM=xterm, which may be asked on its own, so TMUX alone makes
    // the difference.
    std::string linuxConsole = "TERM=linux", tmux = "TMUX=/tmp/tmux-0/default,1,0";
    char* console[] = {linuxConsole.data(), nullptr};
    char* multiplexer[] = {t.data(), tmux.data(), nullptr};
    EXPECT_TRUE(mayAskTerminal(unset));
    EXPECT_FALSE(mayAskTerminal(console));
    EXPECT_FALSE(mayAskTerminal(multiplexer));
}

}  // namespace
}  // namespace bodeplot
