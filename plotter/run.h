#pragma once
// The whole run of the program, from the banner to the end.
#include <cstdint>
#include <optional>
#include <string>

#include "core/display.h"
#include "plotter/readout.h"
#include "plotter/response_data.h"
#include "plotter/scaling.h"
#include "screen/console.h"
#include "screen/graphics_screen.h"

namespace bodeplot {

// What a run knows of the files shown with it: the plot's keys for the
// next file (n, Space, PgDn) and the previous one (p, Backspace, PgUp)
// leave the run (RunLeft) where there is such a file, and a report's key
// moves on. All off, the run is the run of one file, which ignores those
// keys.
struct FileSteps {
    bool toPrevious = false;
    bool toNext = false;
    bool reportMovesOn = false;
};

// The run's own records; they live until the run ends.
struct PlotterRun {
    explicit PlotterRun(Display& display) : console(display) {}
    Console console;
    FileSteps steps;
    // The run hands its file to the display once the prompt is answered
    // (Display::showFile); off where the list of files has done so.
    bool handsOverFile = true;
    std::optional<std::string> fileName;  // as typed at the prompt, once it is
    ResponseData data;
    ResponseData asRead;  // the values as the file gave them, for the readout
    ReadoutStore readout;
    PlotLimits limits;
    AxisLabels labels;
};

// The whole run: the banner, the prompt for the data file's name, the plot,
// the key loop. With `file` the prompt is answered by a file named on the
// command line: its name is shown after the prompt as if typed, and the file
// is opened as the host names it. Never returns: every ending throws
// RunEnded once the display is back in its start mode.
[[noreturn]] void runPlotter(Display& display, const std::optional<NamedDataFile>& file = std::nullopt);

// What answers the prompt of a run.
struct PromptAnswer {
    NamedDataFile file;
    // `file.path` was typed at the prompt of an earlier run: it is shown as
    // typed and read by the rules of a typed name again.
    bool typed = false;
};

// The run on records the caller keeps, with the prompt typed at (no
// answer) or answered. Never returns: every ending throws RunEnded, a step
// to another file or a file dropped on the display throws RunLeft.
[[noreturn]] void runPlotterWith(PlotterRun& run, const PromptAnswer* answer);

// The display of a run that draws a plot for its picture alone: it shows
// nothing and has no keys, so that a report asking for one ends the run.
class HiddenDisplay final : public Display {
public:
    void present(const TextScreen&, const GraphicsScreen*) override {}
    Key readKey(int) override { return Key{KeyKind::endOfInput, 0}; }
    void waitForInput(int) override {}
    void discardTypedKeys() override {}
    void bell() override {}
    void pause(int) override {}
    bool redirected() const override { return false; }
    void returnToStartMode(const TextScreen&, const GraphicsScreen*) override {}
};

// A run that draws a plot for its picture alone, as an export does.
struct PictureRun {
    PictureRun() : run(display) {}
    HiddenDisplay display;
    PlotterRun run;
};

// The plot of a named file drawn in `drawing`, nothing shown and no key
// awaited: "" once drawn, otherwise the message of the report that would
// have ended the run. The points' arrays go back to the heap once drawn,
// where the encoder's buffers of the same size find them already in memory
// instead of faulting in fresh pages.
std::string drawPlotPicture(PictureRun& drawing, const NamedDataFile& file);

// A finished picture: `width` x `height` pixels of one bit, row by row from
// the top, `rowBytes` bytes a row, the leftmost pixel of a byte in its
// highest bit; a set bit is lit. `bits` points into the run that drew it
// and lasts as long.
struct PlotPicture {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    const std::uint8_t* bits = nullptr;
};

// The picture `drawing` holds: its graphics screen as it stands.
PlotPicture finishedPicture(const PictureRun& drawing);

}  // namespace bodeplot
