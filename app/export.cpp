#include "app/export.h"

#include <malloc.h>
#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "drive/host_files.h"
#include "drive/printable_name.h"
#include "platform/kit/screen_colours.h"
#include "platform/png_file.h"
#include "platform/vector_module.h"
#include "platform/whole_file.h"
#include "plotter/picture_run.h"
#include "screen/text_flow.h"

namespace bodeplot {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto progressDelay = std::chrono::seconds(1);
constexpr auto progressInterval = std::chrono::milliseconds(100);
// Freed memory an export keeps for later stages and files, at most.
constexpr int exportHeapKept = 64 * 1024 * 1024;

// How a picture is written: its format, its scale, and for SVG and PDF the
// module's drawing.
struct PictureForm {
    PictureFormat format;
    int scale;
    DrawVectorFunction draw;
};

// The picture's bytes as `form` has them: false with `reason` set when
// they cannot be made.
bool encodePicture(const PlotPicture& picture, const PictureForm& form, std::vector<unsigned char>& bytes,
                   std::string& reason) {
    const Rgb foreground = rgbOf(savedPicture.foreground);
    if (form.format == PictureFormat::png) {
        return encodeOneBitPng(bytes, picture.bits, picture.width, picture.height, picture.rowBytes, foreground,
                               savedPicture.pixelWidth * form.scale, savedPicture.pixelHeight * form.scale, reason);
    }
    const Rgb background = rgbOf(screenBlack);
    const BodeplotVectorPicture vector{form.format == PictureFormat::svg ? bodeplotSvg : bodeplotPdf,
                                       picture.bits,
                                       picture.width,
                                       picture.height,
                                       picture.rowBytes,
                                       savedPicture.pixelWidth,
                                       savedPicture.pixelHeight,
                                       picture.characters,
                                       screenRows,
                                       screenColumns,
                                       {foreground.red, foreground.green, foreground.blue},
                                       {background.red, background.green, background.blue},
                                       form.scale};
    return drawVectorPicture(form.draw, vector, bytes, reason);
}

// The plot of one file as a picture in `target`: "" when written, else the
// line that tells what failed.
std::string exportOne(const DataFilePath& file, const std::string& target, const PictureForm& form, mode_t mode,
                      const std::optional<FrequencyBand>& band, const Reference* reference,
                      const PlotChoices& choices) {
    if (file.listed && !isRegularHostFile(file.path))
        return "bodeplot: " + printableName(file.path) + ": not a regular file\n";
    PictureRun drawing;
    drawing.run.reference = reference;
    drawing.run.choices = choices;
    const std::string message =
        drawPlotPicture(drawing, NamedDataFile{file.path, STDIN_FILENO, false, file.listed}, band);
    if (!message.empty()) return "bodeplot: " + printableName(file.path) + ": " + message + "\n";
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!encodePicture(finishedPicture(drawing), form, bytes, reason) ||
        !writeWholeFile(target, bytes.data(), bytes.size(), mode, reason)) {
        return "bodeplot: " + outputName(target) + ": " + reason + "\n";
    }
    return {};
}

// What `one` tells of one file; memory that cannot be had ends that file's
// run as an endless item does.
std::string reportOfOne(const ExportOne& one, const DataFilePath& file, const std::string& target, mode_t mode) {
    try {
        return one(file, target, mode);
    } catch (const std::bad_alloc&) {
        // What the run held is given back by now: there is room for the line.
        return "bodeplot: " + printableName(file.path) + ": Out of memory\n";
    }
}

// The files of one export shared out among the workers. The reports go to
// stderr in the files' order, each as soon as those before it are done.
struct Batch {
    Batch(const std::vector<DataFilePath>& f, const std::vector<std::string>& t, const ExportOne& o, mode_t m)
        : files(f), targets(t), one(o), mode(m), reports(f.size()), finished(f.size()) {}

    const std::vector<DataFilePath>& files;
    const std::vector<std::string>& targets;
    const ExportOne& one;
    mode_t mode;
    std::atomic<std::size_t> next{0};

    std::mutex lock;  // guards everything below, and stderr
    std::condition_variable changed;
    std::vector<std::string> reports;
    std::vector<bool> finished;
    std::size_t reported = 0;
    std::size_t done = 0;
    std::size_t failed = 0;
    std::size_t progressWidth = 0;  // of the progress line on stderr, 0 when none shows
};

void clearProgress(Batch& batch) {
    if (batch.progressWidth == 0) return;
    const std::string blank = "\r" + std::string(batch.progressWidth, ' ') + "\r";
    std::fputs(blank.c_str(), stderr);
    batch.progressWidth = 0;
}

void showProgress(Batch& batch) {
    const std::string line = "bodeplot: " + std::to_string(batch.done) + " of " + std::to_string(batch.files.size()) +
                             " files done, " + std::to_string(batch.failed) + " failed";
    std::string text = "\r" + line;
    if (line.size() < batch.progressWidth) text += std::string(batch.progressWidth - line.size(), ' ');
    std::fputs(text.c_str(), stderr);
    batch.progressWidth = std::max(batch.progressWidth, line.size());
}

void finish(Batch& batch, std::size_t index, std::string report) {
    const std::lock_guard guard(batch.lock);
    ++batch.done;
    if (!report.empty()) ++batch.failed;
    batch.reports[index] = std::move(report);
    batch.finished[index] = true;
    while (batch.reported < batch.files.size() && batch.finished[batch.reported]) {
        std::string& line = batch.reports[batch.reported++];
        if (line.empty()) continue;
        clearProgress(batch);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::string().swap(line);
    }
    batch.changed.notify_all();
}

void work(Batch& batch) {
    for (;;) {
        const std::size_t i = batch.next.fetch_add(1);
        if (i >= batch.files.size()) return;
        finish(batch, i, reportOfOne(batch.one, batch.files[i], batch.targets[i], batch.mode));
    }
}

}  // namespace

unsigned processorCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

int exportPictures(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets, int scale,
                   PictureFormat format, const std::optional<FrequencyBand>& band, const Reference* reference,
                   const PlotChoices& choices) {
    PictureForm form{format, scale, nullptr};
    if (format != PictureFormat::png) {
        std::string whyNot;
        form.draw = loadVectorModule(whyNot);
        if (form.draw == nullptr) {
            std::fprintf(stderr, "bodeplot: %s\n", whyNot.c_str());
            return 1;
        }
    }
    return exportFiles(
        files, targets,
        [&form, &band, reference, &choices](const DataFilePath& file, const std::string& target, mode_t mode) {
            return exportOne(file, target, form, mode, band, reference, choices);
        });
}

namespace {

// The files one after the other on this thread.
int exportOneByOne(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets,
                   const ExportOne& one, mode_t mode) {
    bool failed = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string report = reportOfOne(one, files[i], targets[i], mode);
        if (report.empty()) continue;
        std::fwrite(report.data(), 1, report.size(), stderr);
        failed = true;
    }
    return failed ? 1 : 0;
}

}  // namespace

std::string outputName(const std::string& target) {
    return target == "-" ? std::string("standard output") : printableName(target);
}

int exportFiles(const std::vector<DataFilePath>& files, const std::vector<std::string>& targets, const ExportOne& one) {
    const mode_t mode = newFileModeOfUmask();
    // Each file's arrays, read buffer and encoder come and go; by default
    // the allocator gives freed memory back to the system as soon as a
    // stage ends and faults it in again for the next stage and the next
    // file, which costs a batch about a third of its system time. Kept for
    // the export's life instead.
    mallopt(M_TRIM_THRESHOLD, exportHeapKept);
    mallopt(M_MMAP_THRESHOLD, exportHeapKept);
    const unsigned workers =
        files.size() == 1 ? 1 : static_cast<unsigned>(std::min<std::size_t>(processorCount(), files.size()));
    if (workers <= 1) return exportOneByOne(files, targets, one, mode);
    // The workers' temporary files are cleaned up by one thread that takes
    // the ending signals; where it cannot be had, one thread does it all.
    const EndingSignals signals;
    if (!signals.taken()) return exportOneByOne(files, targets, one, mode);

    Batch batch(files, targets, one, mode);
    std::vector<std::thread> threads;
    threads.reserve(workers);
    // Workers that cannot be started (a limit on threads or on memory)
    // are fewer workers.
    try {
        for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work, std::ref(batch));
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {}
    if (threads.empty()) {
        work(batch);
        return batch.failed > 0 ? 1 : 0;
    }
    {
        // The progress line, on a terminal, once the batch takes a while.
        const bool terminal = isatty(STDERR_FILENO) == 1;
        const Clock::time_point start = Clock::now();
        Clock::time_point shown = start;
        std::unique_lock guard(batch.lock);
        while (batch.done < files.size()) {
            batch.changed.wait_for(guard, progressInterval);
            const Clock::time_point now = Clock::now();
            if (terminal && batch.done < files.size() && now - start >= progressDelay &&
                now - shown >= progressInterval) {
                showProgress(batch);
                shown = now;
            }
        }
        clearProgress(batch);
    }
    for (std::thread& thread : threads) thread.join();
    return batch.failed > 0 ? 1 : 0;
}

}  // namespace bodeplot
