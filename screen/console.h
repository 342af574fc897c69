#pragma once
// The console: the text screen and the keyboard as the program uses them
// before the plot, the graphics screen it switches to, and the four ways a
// run ends (normally, by a stop, by a fatal error, by Break).
#include <cstdint>
#include <string>
#include <string_view>

#include "core/display.h"
#include "screen/graphics_screen.h"
#include "screen/text_screen.h"

namespace bodeplot {

struct Console {
    explicit Console(Display& d) : display(&d) { clearTextScreen(text); }

    Display* display;
    TextScreen text;
    GraphicsScreen graphics;
    bool graphicsShowing = false;  // the graphics screen has been entered
    // One of several files: a report's key moves on to the next file
    // (RunLeft) instead of ending the program.
    bool reportMovesOn = false;
    // A file before it: a report's p, Backspace or PgUp steps back to it
    // (RunLeft).
    bool reportStepsBack = false;
};

// Runs a callable on whichever screen is showing.
template <class Action>
decltype(auto) onShowingScreen(Console& console, Action&& action) {
    if (console.graphicsShowing) return action(console.graphics);
    return action(console.text);
}

void clearScreen(Console& console);
void printText(Console& console, std::string_view text);
void printLine(Console& console, std::string_view text);
void tabTo(Console& console, std::int16_t column);

// The next waiting key without waiting: KeyKind::none when there is none.
// The keyboard's end ends the run.
Key pollKey(Console& console);

// Lets the processor rest until a key may be waiting (or a short while passed).
void awaitKeyboard(Console& console);

// Shows the current screen on the display.
void presentScreen(Console& console);

[[noreturn]] void endProgram(Console& console);
[[noreturn]] void stopProgram(Console& console);
[[noreturn]] void reportFatalError(Console& console, std::string_view message);

// Ends the run after Ctrl+C or Ctrl+Break: "*Break*" has been written at the
// cursor already; the report's key wait and the end follow.
[[noreturn]] void breakProgram(Console& console);

}  // namespace bodeplot
