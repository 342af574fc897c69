#pragma once
// The title a front end shows (the window's, the terminal's, the page's)
// and the file it shows: "bodeplot", with several files
// "bodeplot - NAME (K of N)" (NAME the last part of the file's name, by the
// rules of a path or of a typed name: platform/kit/shown_name.h), and
// while the pointer is over a point of the plot, " - " and that point's
// readout after it ("bodeplot - a.dat (2 of 5) - point 3 of 4: f 1000  A
// -20 dB  P -90 deg"). A band shown puts its lowest and highest frequency
// after the name, as CSV writes numbers: "bodeplot - a.dat (2 of 5) [100
// to 1000]"; a file with fewer than 2 points in the band asked for shows
// whole and says so: "[whole file: fewer than 2 points from 100 to 1000]".
// The picture's pixels never change for it.
#include <optional>
#include <string>
#include <string_view>

#include "core/display.h"
#include "platform/kit/readout_text.h"

namespace bodeplot {

// What the title starts with for `file`: "bodeplot - NAME (K of N)" for
// one of several files, otherwise "bodeplot" ("bodeplot - NAME" where
// `namedAlone`). NAME made printable (printableName) where `printable`.
// Shown against a reference, "bodeplot - NAME vs REF (K of N)", or "...
// NAME minus REF ..." for the difference, and so for one file too.
std::string fileTitle(const ShownFile& file, bool printable = false, bool namedAlone = false);

// `name`, then " - " and the readout line, or `name` alone without a readout.
std::string readoutTitle(const std::optional<Readout>& readout, std::string_view name = "bodeplot");

struct TitleReadout {
    std::optional<ReadoutTable> table;  // the plot's, while it lasts
    std::string name = "bodeplot";      // what the title starts with: the file's part, then the band's
    std::string fileNamePart = "bodeplot";
    std::string title = "bodeplot";  // as last shown ("" for a title not yet shown)
    std::string fileName;            // the shown file, as handed over
    bool fileTyped = false;          // ... typed at the prompt
    std::string fileStep;            // ... the step of a simulator's export it shows, or ""
    // The title holds printable text only (printableName), as a terminal's
    // must: a name with a control character in it shows quoted.
    bool printable = false;
    // The run of one file names its file too, as a terminal's title does:
    // else the terminal's own title would stay.
    bool namedAlone = false;
};

// Each of these returns true where the title changed: the front end then
// shows `title`.

// Another file's run begins (Display::showFile). One of several: its name
// heads the title, shown alone until the new plot's table comes; the table
// of the plot before is gone. The run of one file leaves the title as it is
// (but where `namedAlone`).
bool fileShown(TitleReadout& readout, const ShownFile& file);

// The text of the band shown, after the name: "" for the whole file.
std::string bandTitle(const ShownBand& band);

// The plot's band came (Display::showBand): the name ends with its text.
// The readout shows again once the table comes.
bool bandShown(TitleReadout& readout, const ShownBand& band);

// The plot's table came (Display::showReadout). Nothing is shown for it
// until the pointer is placed (readoutTitleAt).
void tableShown(TitleReadout& readout, const ReadoutTable& table);

// The readout of the point at `pixel` of the screen, or none: off the
// screen (no pixel), off the plot, or without a table.
std::optional<Readout> pointedReadout(const TitleReadout& readout, const std::optional<ScreenPixel>& pixel);

// The title for the pointer at `pixel`: the name and the readout there, or
// the name alone off the plot. Nothing changes without a table.
bool readoutTitleAt(TitleReadout& readout, const std::optional<ScreenPixel>& pixel);
// The same for a readout the front end found itself.
bool showReadoutTitle(TitleReadout& readout, const std::optional<Readout>& shown);

// The run is over: no table, and the title "bodeplot" again.
bool runOver(TitleReadout& readout);

}  // namespace bodeplot
