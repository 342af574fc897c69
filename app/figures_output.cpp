/*
 * Reads data files through the plotter's own reading step and writes what was read as numbers:
 * figures on standard output, or points as CSV. Both ways go through readData, which fills a
 * PictureRun whose `run.asRead` the figures and the CSV are then made from. printFigures takes the
 * files one by one on the calling thread, while writePointsCsv hands csvOne to exportFiles, which
 * may run it on several threads at once. An empty report means success throughout.
 */
#include "app/figures_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "app/export.h"
#include "drive/host_files.h"
#include "drive/printable_name.h"
#include "platform/whole_file.h"
#include "plotter/figures.h"
#include "plotter/figures_format.h"
#include "plotter/picture_run.h"

namespace bodeplot {

namespace {

// The file's data as its plot takes it into `drawing`; "" when read, else
// the report line.
std::string readData(PictureRun& drawing, const DataFilePath& file, const std::optional<FrequencyBand>& band,
                     const Reference* reference, const FileReading& reading) {
    // The run keeps only the pointer, so the reference must outlive `drawing`. Both settings are
    // in place before readPlotData is called.
    drawing.run.reference = reference;
    drawing.run.choices.reading = reading;
    // Only files found in a directory are tested; a FIFO named on the command line goes on to be
    // read.
    if (file.listed && !isRegularHostFile(file.path))
        return "bodeplot: " + printableName(file.path) + ": not a regular file\n";
    const std::string message = readPlotData(drawing, NamedDataFile{file.path, STDIN_FILENO, false, file.listed}, band);
    return message.empty() ? message : "bodeplot: " + printableName(file.path) + ": " + message + "\n";
}

// Lets std::bad_alloc pass: exportFiles catches it around each file and makes the report.
std::string csvOne(const DataFilePath& file, const std::string& target, mode_t mode,
                   const std::optional<FrequencyBand>& band, const Reference* reference, const FileReading& reading) {
    const auto drawing = std::make_unique<PictureRun>();
    const std::string report = readData(*drawing, file, band, reference, reading);
    if (!report.empty()) return report;
    // `data` refers into `*drawing`, which has to live until the CSV is made.
    const ResponseData& data = drawing->run.asRead;
    const std::string csv = pointsCsv(data, storedPoints(data));
    std::string reason;
    // The whole text exists before the target is touched, so a file that cannot be read leaves its
    // target as it was.
    if (!writeWholeFile(target, reinterpret_cast<const unsigned char*>(csv.data()), csv.size(), mode, reason)) {
        return "bodeplot: " + outputName(target) + ": " + reason + "\n";
    }
    return {};
}

// The figures of one file, as `form` writes them; "" with the report line
// in `report` when it cannot be read. Memory that cannot be had ends the
// file's run as an endless item does.
std::string figuresOf(const DataFilePath& file, FiguresForm form, const std::optional<FrequencyBand>& band,
                      const Reference* reference, const FileReading& reading, std::string& report) {
    // This path does not go through exportFiles, so it catches std::bad_alloc itself. `drawing` is
    // freed before the handler runs, which leaves room for the report line.
    try {
        const auto drawing = std::make_unique<PictureRun>();
        report = readData(*drawing, file, band, reference, reading);
        if (!report.empty()) return {};
        const ResponseData& data = drawing->run.asRead;
        ResponseFigures figures = computeFigures(data, storedPoints(data));
        // `reference` may be null and is dereferenced only where showsDifference says so. The
        // deviation has to be set before the figures are formatted below.
        if (showsDifference(reference)) figures.deviation = computeDeviation(data, storedPoints(data), reference->name);
        // The text for people names the file as messages do; JSON escapes it.
        return form == FiguresForm::json ? figuresJson(file.path, figures, band)
                                         : figuresText(printableName(file.path), figures, band);
    } catch (const std::bad_alloc&) {
        report = "bodeplot: " + printableName(file.path) + ": Out of memory\n";
        return {};
    }
}

}  // namespace

int printFigures(const std::vector<DataFilePath>& files, FiguresForm form, const std::optional<FrequencyBand>& band,
                 const Reference* reference, const FileReading& reading) {
    bool failed = false;
    // Set once a text has been written, so files that fail leave no stray blank lines: if the
    // first of three fails, the only blank line stands between the second and the third.
    bool printed = false;
    int writeError = 0;
    for (const DataFilePath& file : files) {
        std::string report;
        const std::string text = figuresOf(file, form, band, reference, reading, report);
        if (!report.empty()) {
            // Figures still in the buffer go out first, so that on a shared terminal the report
            // follows the files before it. A failure of this flush is found by ferror at the end.
            std::fflush(stdout);
            std::fputs(report.c_str(), stderr);
            failed = true;
            continue;
        }
        // A blank line between the files' texts.
        if (form == FiguresForm::text && printed) std::fputc('\n', stdout);
        // The first error number is kept, as later calls may change errno. The loop goes on, so
        // the remaining files still get their reports.
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && writeError == 0) writeError = errno;
        printed = true;
    }
    // Buffered text may meet a full disk only now, so success cannot be judged before this flush.
    if (std::fflush(stdout) != 0 && writeError == 0) writeError = errno;
    if (writeError != 0 || std::ferror(stdout)) {
        // EIO stands in when the stream is marked as failed but no error number was kept.
        std::fprintf(stderr, "bodeplot: standard output: %s\n", std::strerror(writeError != 0 ? writeError : EIO));
        return 1;
    }
    return failed ? 1 : 0;
}

int writePointsCsv(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets,
                   const std::optional<FrequencyBand>& band, const Reference* reference, const FileReading& reading) {
    // The captured references stay valid because exportFiles joins its threads before it returns.
    // The threads share only constant data, and each call of csvOne makes its own PictureRun.
    return exportFiles(files, targets,
                       [&band, reference, &reading](const DataFilePath& file, const std::string& target, mode_t mode) {
                           return csvOne(file, target, mode, band, reference, reading);
                       });
}

}  // namespace bodeplot
