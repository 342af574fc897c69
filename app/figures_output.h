#pragma once
// The figures and the points of data files for other tools: --info prints
// each file's figures, --csv writes its points, with the export's reports
// and statuses.
#include <optional>
#include <string>
#include <vector>

#include "core/frequency_band.h"
#include "drive/directory_files.h"
#include "plotter/reference.h"
#include "plotter/response_data.h"

namespace bodeplot {

enum class FiguresForm { text, json };

// Each file's figures on standard output in the files' order, as text for
// people or one JSON object a line. A file whose run would end in a report
// is told on stderr as "bodeplot: NAME: MESSAGE" and left out, and so is
// a file found in a directory that is no regular file, as the export
// tells it. The status: 0 when every file was read and the output
// written, 1 otherwise.
// With `band`, the figures of each file's points in it, the band named
// in them. With a difference to show (--minus), the figures are those of
// each file minus the reference, with its deviation figures.
int printFigures(const std::vector<DataFilePath>& files, FiguresForm form,
                 const std::optional<FrequencyBand>& band = std::nullopt, const Reference* reference = nullptr,
                 const FileReading& reading = {});

// Each file's points as CSV into its target ("-": standard output), whole
// or not at all, as exportPictures writes pictures; the same reports and
// statuses.
// With `band`, each file's points in it; with a difference, its points.
int writePointsCsv(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets,
                   const std::optional<FrequencyBand>& band = std::nullopt, const Reference* reference = nullptr,
                   const FileReading& reading = {});

}  // namespace bodeplot
