#include "app/figures_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "app/export.h"
#include "drive/host_files.h"
#include "platform/kit/printable_name.h"
#include "platform/whole_file.h"
#include "plotter/figures.h"
#include "plotter/figures_format.h"
#include "plotter/picture_run.h"

namespace bodeplot {

namespace {

// The file's data as its plot takes it into `drawing`; "" when read, else
// the report line.
std::string readData(PictureRun& drawing, const DataFilePath& file) {
    if (file.listed && !isRegularHostFile(file.path)) return "bodeplot: " + printableName(file.path) + ": not a regular file\n";
    const std::string message = readPlotData(drawing, NamedDataFile{file.path, STDIN_FILENO, false, file.listed});
    return message.empty() ? message : "bodeplot: " + printableName(file.path) + ": " + message + "\n";
}

// The points as CSV. Writing every number in full is most of the work
// (std::to_chars takes about 30 ns a float here, 1.5 ms for the 49,149
// numbers of a 16383-point file, more than drawing and encoding its
// picture), so a large file's lines are written on up to `workers` cores,
// each part into its own stretch of one buffer, and the parts then closed
// up. That brings `--csv -o x.csv` of such a file to the wall time of its
// export `-o x.png` (hyperfine -N, 15 cores), at about 3 ms more CPU.
std::string csvOf(const ResponseData& data, unsigned workers) {
    constexpr int linesAPart = 2048;
    const int points = storedPoints(data);
    const int parts = std::clamp(points / linesAPart, 1, static_cast<int>(workers));
    if (parts == 1) return pointsCsv(data, points);
    const auto firstOf = [&](int part) { return 1 + static_cast<int>(static_cast<long>(points) * part / parts); };
    // Not cleared first: each part touches only the pages it writes.
    const std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(points) * csvLineMax]);
    const auto startOf = [&](int part) { return buffer.get() + static_cast<std::size_t>(firstOf(part) - 1) * csvLineMax; };
    std::vector<char*> ends(static_cast<std::size_t>(parts));
    {
        std::vector<std::jthread> threads;
        for (int part = 1; part < parts; ++part) {
            threads.emplace_back([&, part] {
                ends[static_cast<std::size_t>(part)] = writeCsvLines(startOf(part), data, firstOf(part), firstOf(part + 1) - 1);
            });
        }
        ends[0] = writeCsvLines(startOf(0), data, 1, firstOf(1) - 1);
    }
    std::string out(csvHeader);
    out.reserve(csvHeader.size() + static_cast<std::size_t>(ends.back() - buffer.get()));
    for (int part = 0; part < parts; ++part) out.append(startOf(part), ends[static_cast<std::size_t>(part)]);
    return out;
}

std::string csvOne(const DataFilePath& file, const std::string& target, mode_t mode, unsigned workers) {
    const auto drawing = std::make_unique<PictureRun>();
    const std::string report = readData(*drawing, file);
    if (!report.empty()) return report;
    const std::string csv = csvOf(drawing->run.asRead, workers);
    std::string reason;
    if (!writeWholeFile(target, reinterpret_cast<const unsigned char*>(csv.data()), csv.size(), mode, reason)) {
        return "bodeplot: " + (target == "-" ? std::string("standard output") : printableName(target)) + ": " + reason +
               "\n";
    }
    return {};
}

}  // namespace

int printFigures(const std::vector<DataFilePath>& files, FiguresForm form) {
    bool failed = false;
    bool printed = false;
    int writeError = 0;
    for (const DataFilePath& file : files) {
        const auto drawing = std::make_unique<PictureRun>();
        const std::string report = readData(*drawing, file);
        if (!report.empty()) {
            std::fflush(stdout);
            std::fputs(report.c_str(), stderr);
            failed = true;
            continue;
        }
        const ResponseData& data = drawing->run.asRead;
        const ResponseFigures figures = computeFigures(data, storedPoints(data));
        // The text for people names the file as messages do; JSON escapes it.
        const std::string text =
            form == FiguresForm::json ? figuresJson(file.path, figures) : figuresText(printableName(file.path), figures);
        // A blank line between the files' texts.
        if (form == FiguresForm::text && printed) std::fputc('\n', stdout);
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && writeError == 0) writeError = errno;
        printed = true;
    }
    if (std::fflush(stdout) != 0 && writeError == 0) writeError = errno;
    if (writeError != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "bodeplot: standard output: %s\n", std::strerror(writeError != 0 ? writeError : EIO));
        return 1;
    }
    return failed ? 1 : 0;
}

int writePointsCsv(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets) {
    // A batch runs on every core already, a file at a time on each.
    const unsigned workers = files.size() == 1 ? processorCount() : 1;
    return exportFiles(files, targets, [workers](const DataFilePath& file, const std::string& target, mode_t mode) {
        return csvOne(file, target, mode, workers);
    });
}

}  // namespace bodeplot
