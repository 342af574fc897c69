#include "app/figures_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/export.h"
#include "platform/whole_file.h"
#include "plotter/figures.h"
#include "plotter/figures_format.h"
#include "plotter/picture_run.h"

namespace bodeplot {

namespace {

// The file's data as its plot takes it into `drawing`; "" when read, else
// the report line.
std::string readData(PictureRun& drawing, const std::string& file) {
    const std::string message = readPlotData(drawing, NamedDataFile{file, STDIN_FILENO});
    return message.empty() ? message : "bodeplot: " + file + ": " + message + "\n";
}

std::string csvOne(const std::string& file, const std::string& target, mode_t mode) {
    const auto drawing = std::make_unique<PictureRun>();
    const std::string report = readData(*drawing, file);
    if (!report.empty()) return report;
    const ResponseData& data = drawing->run.asRead;
    const std::string csv = pointsCsv(data, storedPoints(data));
    std::string reason;
    if (!writeWholeFile(target, reinterpret_cast<const unsigned char*>(csv.data()), csv.size(), mode, reason)) {
        return "bodeplot: " + target + ": " + reason + "\n";
    }
    return {};
}

}  // namespace

int printFigures(const std::vector<std::string>& files, FiguresForm form) {
    bool failed = false;
    bool printed = false;
    for (const std::string& file : files) {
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
        const std::string text = form == FiguresForm::json ? figuresJson(file, figures) : figuresText(file, figures);
        // A blank line between the files' texts.
        if (form == FiguresForm::text && printed) std::fputc('\n', stdout);
        std::fwrite(text.data(), 1, text.size(), stdout);
        printed = true;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "bodeplot: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return failed ? 1 : 0;
}

int writePointsCsv(const std::vector<std::string>& files, const std::vector<std::string>& targets) {
    return exportFiles(files, targets, csvOne);
}

}  // namespace bodeplot
