#pragma once
// What the program needs of a display and its keyboard. A back end presents
// the screen models it is handed and delivers keys; it owns no screen state
// of its own that the program could read back.
#include <cstddef>

#include "core/frequency_band.h"
#include "core/key.h"
#include "core/readout_table.h"

namespace bodeplot {

struct TextScreen;
struct GraphicsScreen;

// The data file a run shows, and its place among the files shown one after
// another (index from 0 of count; count 1 for the run of one file). A plain
// record, so that it crosses to a display module as it is; `name` lasts
// until the call returns.
struct ShownFile {
    const char* name = "";
    // `name` was typed at the prompt, by the drive's rules (a name such as
    // C:\DATA\LOWPASS.DAT); otherwise it is a path of this system.
    bool typed = false;
    std::size_t index = 0;
    std::size_t count = 1;
    // The reference the file is shown against, as messages name it, or ""
    // for none: drawn over the file's plot, or taken from it (`difference`).
    const char* reference = "";
    bool difference = false;
    // The step of a stepped simulation's export the run shows, as its
    // "Step Information" line says; "" for a file of one run.
    const char* step = "";
};

class Display {
public:
    virtual ~Display() = default;

    // Show the current screen: the text screen, or the graphics screen when
    // one is given (graphics mode). Called before every wait for a key and
    // whenever the mode changes; a back end may redraw only what changed.
    // The screens handed over live as long as the run: a back end may put
    // off drawing until the run next waits (readKey, waitForInput, pause)
    // and draw them as they stand then.
    virtual void present(const TextScreen& text, const GraphicsScreen* graphics) = 0;

    // The next key. timeoutMs 0 polls, a negative value waits for a key,
    // a positive one waits at most that long. Keys typed ahead come in order.
    virtual Key readKey(int timeoutMs) = 0;

    // Blocks until a key is waiting or timeoutMs have passed; takes no key.
    // Lets a polling loop rest instead of spinning.
    virtual void waitForInput(int timeoutMs) = 0;

    // Drops every key typed so far.
    virtual void discardTypedKeys() = 0;

    virtual void bell() = 0;
    virtual void pause(int milliseconds) = 0;

    // Console input or output is not a person at a keyboard and screen:
    // reports then do not wait for a key.
    virtual bool redirected() const = 0;

    // The run is over: return to the mode the display had at start. The
    // screens are handed over once more as they last stood.
    virtual void returnToStartMode(const TextScreen& text, const GraphicsScreen* graphics) = 0;
    // Why the display could not show the run to its end (its output or
    // input failed), or null. The run then ends with that message.
    virtual const char* failure() const { return nullptr; }

    // The file of the latest KeyKind::fileDropped that readKey gave: a path
    // of this system, valid until readKey is next called. A display that
    // takes no dropped files never gives that kind and keeps this.
    virtual const char* droppedFile() const { return ""; }

    // The band of the latest KeyKind::bandChosen that readKey gave. A
    // display gives that kind only while a plot shows (between showReadout
    // and the next showFile or returnToStartMode), and drops the choices
    // not yet taken when it discards the keys typed.
    virtual BandChoice chosenBand() const { return {}; }

    // The file whose run begins, handed over so that no display has to
    // read it off the screen: with several files before each file's run,
    // by its name as listed; in the run of one file once the prompt is
    // answered, as typed there or named on the command line. The readout
    // table of the plot before is gone.
    virtual void showFile(const ShownFile& file) { static_cast<void>(file); }

    // The plot is drawn: the readout of its points, for a display with a
    // pointer to show for the point under it, outside the screen's pixels,
    // until returnToStartMode or showFile (the table's arrays last that
    // long). A display without a pointer ignores it.
    virtual void showReadout(const ReadoutTable& table) { static_cast<void>(table); }

    // The plot is drawn: the band it shows, told just before its readout
    // (showReadout), for a display that zooms and shows the band in its
    // title. The whole file, unasked, changes nothing that shows.
    virtual void showBand(const ShownBand& band) { static_cast<void>(band); }
};

}  // namespace bodeplot
