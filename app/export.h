#pragma once
// Exporting pictures: the plot of each data file written as a PNG, an SVG
// or a PDF, with no display and no key, many files at once on every core.
// Where the pictures go is export_targets.h.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/frequency_band.h"
#include "drive/directory_files.h"
#include "plotter/reference.h"
#include "plotter/run.h"

namespace bodeplot {

// A PNG of `scale` screen pixels wide and twice that high a pixel; or the
// same drawn as SVG or PDF, each lit pixel a rectangle of a page 640 x 400
// units, its physical size `scale` times 400 x 250 pt (141 x 88 mm).
enum class PictureFormat { png, svg, pdf };

// Exports each file to its target; reports each failure on stderr as
// "bodeplot: NAME: MESSAGE" in the files' order. The exit status: 0 when
// every picture was written, 1 otherwise (and when SVG or PDF cannot be
// drawn at all, which is told once and writes nothing).
// A file found in a directory that is no regular file (a FIFO, a device)
// is reported as "bodeplot: NAME: not a regular file" and never opened.
// Each file is read and drawn as `choices` say. With `band` each picture is the plot of the file's points in it; each
// plot is shown against `reference` where one is given.
int exportPictures(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets, int scale,
                   PictureFormat format = PictureFormat::png, const std::optional<FrequencyBand>& band = std::nullopt,
                   const Reference* reference = nullptr, const PlotChoices& choices = {});

// What an export does with one file: writes it to `target`, a new file
// with `mode`; "" when written, else the line (ended by LF) that tells what
// failed.
using ExportOne = std::function<std::string(const DataFilePath& file, const std::string& target, mode_t mode)>;

// An output as messages name it: "standard output" for "-".
std::string outputName(const std::string& target);

// The cores this process may run on.
unsigned processorCount();

// Each file exported to its target by `one`, as exportPictures does it:
// on every core (fewer where threads cannot be had), the reports in the
// files' order, the same statuses. Memory that cannot be had ends a file's
// run with "Out of memory".
int exportFiles(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets, const ExportOne& one);

}  // namespace bodeplot
