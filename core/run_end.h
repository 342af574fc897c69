#pragma once
// How a run ends, and how it is left for another file's run. Neither comes
// back to a caller as a value: each is thrown and unwinds. RunEnded goes up
// to the front end (the entry point, the page), which exits with status 0
// unless the display failed under the run; RunLeft to the list of files
// (plotter/file_list.h); FatalError to the run's own report of it
// (runPlotterWith), which ends the run with RunEnded, or to a picture's run
// (plotter/picture_run.h), which gives its message back.
#include <string>
#include <utility>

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
