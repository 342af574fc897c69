#pragma once
// The plotter over a list of data files on one display: the files named on
// the command line, those dropped on the display joining them. Each file's
// run is the run of one file, from the banner and the answered prompt to
// the plot or the report; the list only decides which file's run comes
// next.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/display.h"
#include "core/frequency_band.h"
#include "plotter/reference.h"
#include "plotter/response_data.h"
#include "plotter/run.h"

namespace bodeplot {

// Runs the plotter on `display` over `files`. With none the prompt asks for
// the name, with one that file's run answers it: the run of one file. With
// several the first file's plot shows; n, Space and PgDn show the next
// file's, p, Backspace and PgUp the previous one's, each staying put at its
// end; at a report those three step back too (but for the first file's),
// and any other key moves on to the next file, ending the program after
// the last. Every run of several files begins with the file handed
// to the display (Display::showFile). A file dropped on the display
// answers the prompt; in a plot or at a report it joins the list after the
// file shown and is shown. A directory dropped stands for the files
// directly in it, as on the command line. With `band` each plot opens on
// that band of its file (the whole file where it holds fewer than 2 points
// there); the band a gesture chose on one file's plot stays for the next
// file shown. Every file is shown against `reference` where it points to
// one; it is read anew for every file's run, so that a caller may change
// it meanwhile, and a plot left to be shown again (RunLeft::Way::again)
// shows the same file against it. Never returns: throws RunEnded once the
// display is back in its start mode. Every run takes `choices`; a stepped
// simulation's export (named or dropped) is one entry of the list for each
// of its steps.
inline constexpr const Reference* noReference = nullptr;
[[noreturn]] void runPlotterOverFiles(Display& display, const std::vector<NamedDataFile>& files,
                                      const std::optional<FrequencyBand>& band = std::nullopt,
                                      const Reference* const& reference = noReference, const PlotChoices& choices = {});

}  // namespace bodeplot
