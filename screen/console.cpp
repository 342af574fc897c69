#include "screen/console.h"

#include "core/run_end.h"

namespace bodeplot {

namespace {

// Shown in every report; the run's code location is not a meaningful
// address on this machine, so one fixed location stands for it.
constexpr std::string_view moduleName = "KAVRIN  ";
constexpr std::string_view codeLocation = "0000:0000";
constexpr int reportPauseMs = 500;

// How every report ends, and all there is of a break's: the key wait
// (unless the output is redirected), then the end of the run; or, among
// several files, the next file's run (the previous one's for p, Backspace
// and PgUp), and a dropped file's run always.
[[noreturn]] void finishReport(Console& console) {
    Display& display = *console.display;
    if (!display.redirected()) {
        onShowingScreen(console, [](auto& s) { lineEnd(s); });
        printText(console, "Hit any key to return to system");
        presentScreen(console);
        display.pause(reportPauseMs);
        display.discardTypedKeys();
        const Key key = display.readKey(-1);
        if (key.kind == KeyKind::endOfInput) endProgram(console);
        onShowingScreen(console, [](auto& s) { lineEnd(s); });
        if (key.kind == KeyKind::fileDropped) throw RunLeft{RunLeft::Way::dropped, display.droppedFile()};
        if (console.reportStepsBack && isPreviousFileKey(key)) throw RunLeft{RunLeft::Way::previous, {}};
    }
    if (console.reportMovesOn) throw RunLeft{RunLeft::Way::next, {}};
    endProgram(console);
}

// A report: a line end, the message with the module and the address on a
// line of its own, then finishReport.
[[noreturn]] void writeReport(Console& console, std::string_view message) {
    onShowingScreen(console, [](auto& s) { lineEnd(s); });
    std::string line(message);
    line += " in module ";
    line += moduleName;
    line += " at address ";
    line += codeLocation;
    printLine(console, line);
    finishReport(console);
}

}  // namespace

void clearScreen(Console& console) { clearTextScreen(console.text); }

void printText(Console& console, std::string_view text) {
    onShowingScreen(console, [&](auto& s) { writeFitted(s, text); });
}

void printLine(Console& console, std::string_view text) {
    onShowingScreen(console, [&](auto& s) {
        writeFitted(s, text);
        lineEnd(s);
    });
}

void tabTo(Console& console, std::int16_t column) {
    const int target = column <= 0 ? 1 : (column - 1) % screenColumns + 1;
    onShowingScreen(console, [&](auto& s) {
        if (s.cursor.column > target) lineEnd(s);
        writeCharacters(s, std::string(static_cast<std::size_t>(target - s.cursor.column), ' '));
    });
}

Key pollKey(Console& console) {
    const Key key = console.display->readKey(0);
    if (key.kind == KeyKind::endOfInput) endProgram(console);
    return key;
}

void awaitKeyboard(Console& console) {
    constexpr int restMs = 250;
    presentScreen(console);
    console.display->waitForInput(restMs);
}

void presentScreen(Console& console) {
    console.display->present(console.text, console.graphicsShowing ? &console.graphics : nullptr);
}

void endProgram(Console& console) {
    console.display->returnToStartMode(console.text, console.graphicsShowing ? &console.graphics : nullptr);
    throw RunEnded{};
}

void stopProgram(Console& console) {
    onShowingScreen(console, [](auto& s) { lineEnd(s); });
    writeReport(console, "STOP");
}

void reportFatalError(Console& console, std::string_view message) { writeReport(console, message); }

void breakProgram(Console& console) { finishReport(console); }

}  // namespace bodeplot
