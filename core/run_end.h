#pragma once
// How a run ends. Endings are never returned to callers: they unwind to the
// entry point, which restores the display and exits with status 0.
#include <string>

namespace bodeplot {

// Thrown once the run is over (normal end, stop, fatal error, Break); the
// display is already back in its start mode when it is thrown.
struct RunEnded {};

// The run of one of several files is left for another file's, the display
// staying as it is: the user stepped to the next or the previous file, a
// report's key moved on, a file was dropped on the display, or the file
// shown is to be shown again (`again`).
struct RunLeft {
    enum class Way { next, previous, dropped, again };
    Way way;
    std::string droppedFile;  // with Way::dropped
};

// A fatal condition met by any unit. The main sequence turns it into the
// console's error report, written at the cursor of the screen that shows.
struct FatalError {
    std::string message;
};

[[noreturn]] inline void fail(std::string message) { throw FatalError{std::move(message)}; }

}  // namespace bodeplot
