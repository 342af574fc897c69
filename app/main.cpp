// The entry point: exports pictures with -o, or picks the display, runs the
// plotter over the files, and restores the display on the way out. Every
// ending of a run on a display exits with status 0, unless the display
// failed under it (status 1).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/export.h"
#include "app/export_targets.h"
#include "app/figures_output.h"
#include "app/help_text.h"
#include "app/options.h"
#include "app/standard_input.h"
#include "core/run_end.h"
#include "drive/directory_files.h"
#include "drive/printable_name.h"
#include "platform/desktop.h"
#include "platform/display_module.h"
#include "platform/headless/headless_display.h"
#include "plotter/file_list.h"

using namespace bodeplot;

namespace {

PlotChoices choicesOf(const Options& options) { return PlotChoices{options.reading, options.continuousDashes}; }

int usageError(const std::string& message) {
    std::fprintf(stderr, "bodeplot: %s\n%sTry 'bodeplot --help' for more.\n", message.c_str(), usageLines);
    return 2;
}

int runHeadless(const Options& options, const std::vector<NamedDataFile>& files, const Reference* reference) {
    HeadlessDisplay display(options.keyScript, options.screenshotPath, options.textDumpPath);
    try {
        runPlotterOverFiles(display, files, options.band, reference, choicesOf(options));
    } catch (const RunEnded&) {}
    if (!display.outputError().empty()) {
        std::fprintf(stderr, "bodeplot: %s", display.outputError().c_str());
        return 1;
    }
    return 0;
}

// The window where a desktop is there and the window opens, otherwise the
// terminal. A desktop whose window does not open says why, in one line,
// before the terminal takes over.
std::unique_ptr<Display> openAutomaticDisplay(std::string& whyNot) {
    std::string windowWhyNot;
    if (desktopPresent(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
        if (std::unique_ptr<Display> window = openDisplayModule("window", windowWhyNot)) return window;
        std::fprintf(stderr, "bodeplot: %s; using the terminal\n", windowWhyNot.c_str());
    }
    return openDisplayModule("terminal", whyNot);
}

std::unique_ptr<Display> openDisplay(DisplayChoice choice, std::string& whyNot) {
    switch (choice) {
        case DisplayChoice::window: return openDisplayModule("window", whyNot);
        case DisplayChoice::terminal: return openDisplayModule("terminal", whyNot);
        case DisplayChoice::automatic: return openAutomaticDisplay(whyNot);
        case DisplayChoice::headless: break;  // runs on a display of its own, see runHeadless
    }
    whyNot = "no display to open";
    return nullptr;
}

int runOn(Display& display, const std::vector<NamedDataFile>& files, const std::optional<FrequencyBand>& band,
          const Reference* reference, const PlotChoices& choices) {
    try {
        runPlotterOverFiles(display, files, band, reference, choices);
    } catch (const RunEnded&) {}
    if (const char* failure = display.failure()) {
        // A terminal that took nothing more may take no message either:
        // it is written without waiting for room.
        const int flags = isatty(STDERR_FILENO) == 1 ? fcntl(STDERR_FILENO, F_GETFL) : -1;
        if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
        std::fprintf(stderr, "bodeplot: %s\n", failure);
        std::fflush(stderr);
        if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags);
        return 1;
    }
    return 0;
}

// With the data on standard input, the keys come from the controlling
// terminal, as a pager takes them: the data moves to a descriptor of its
// own and the terminal takes its place as standard input. Without a
// controlling terminal standard input stays as it is.
int takeKeysFromTerminal() {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return STDIN_FILENO;
    const int data = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    if (data < 0 || dup2(tty, STDIN_FILENO) < 0) {
        if (data >= 0) ::close(data);
        ::close(tty);
        return STDIN_FILENO;
    }
    ::close(tty);
    return data;
}

// Runs that write files: a write past the file size limit fails (EFBIG)
// and is told as any failed write is, instead of ending the process.
void keepOnPastFileSizeLimit() { signal(SIGXFSZ, SIG_IGN); }

// Standard input closed at the start (now on /dev/null): the keys come
// from the controlling terminal, where there is one.
void takeKeysInsteadOfNothing() {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return;
    dup2(tty, STDIN_FILENO);
    ::close(tty);
}

// REF of --compare or --minus, read whole before anything runs: nothing,
// told on stderr, where it cannot be read. On a display standard input
// gives way to the terminal's keys, as a FILE - does.
std::optional<Reference> readReference(const Options& options) {
    Reference reference{options.reference == ReferenceChoice::minus ? ReferenceUse::difference : ReferenceUse::overlay,
                        options.referencePath,
                        printableName(options.referencePath),
                        {}};
    const bool display = options.info == InfoChoice::none && !options.csv && !options.outputGiven &&
                         options.display != DisplayChoice::headless;
    int input = STDIN_FILENO;
    if (reference.path == "-" && display && isatty(STDIN_FILENO) != 1) input = takeKeysFromTerminal();
    try {
        loadNamedResponseData(reference.data, NamedDataFile{reference.path, input});
    } catch (const FatalError& error) {
        std::fprintf(stderr, "bodeplot: %s: %s\n", reference.name.c_str(), error.message.c_str());
        return std::nullopt;
    }
    if (input != STDIN_FILENO) ::close(input);
    return reference;
}

// The files the FILE and DIR arguments name; nothing, told on stderr, when
// directories alone were named and hold no file.
std::optional<std::vector<DataFilePath>> dataFiles(const std::vector<std::string>& arguments) {
    std::vector<std::string> emptyDirectories;
    std::vector<DataFilePath> files = dataFilesOf(arguments, emptyDirectories);
    if (files.empty() && !emptyDirectories.empty()) {
        std::fprintf(stderr, "bodeplot: %s: no files in it\n", printableName(emptyDirectories.front()).c_str());
        return std::nullopt;
    }
    return files;
}

// --csv, or -o FILE.csv: the points of each file as CSV.
int csvAll(const Options& options, const std::vector<DataFilePath>& files, const Reference* reference) {
    std::string error;
    std::optional<std::vector<std::string>> targets;
    if (!options.outputGiven) {
        if (files.size() != 1) {
            return usageError("--csv without -o DIR writes one FILE to standard output, not " +
                              std::to_string(files.size()));
        }
        targets = std::vector<std::string>{"-"};
    } else {
        targets = outputTargets(options.outputPath, pathsOf(files), csvOutput, error);
        if (!targets) return usageError(error);
    }
    return writePointsCsv(files, *targets, options.band, reference, options.reading);
}

// The pictures' format: the one --svg or --pdf asks for, else the one -o
// names by its extension, else PNG.
PictureFormat pictureFormatOf(const Options& options) {
    if (options.svg || (!options.pdf && namesFileOf(options.outputPath, svgOutput))) return PictureFormat::svg;
    if (options.pdf || namesFileOf(options.outputPath, pdfOutput)) return PictureFormat::pdf;
    return PictureFormat::png;
}

int exportAll(const Options& options, const Reference* reference) {
    const bool csv = options.csv || (!options.svg && !options.pdf && namesCsvFile(options.outputPath));
    const std::optional<std::vector<DataFilePath>> files = dataFiles(options.files);
    if (!files) return 1;
    if (csv) return csvAll(options, *files, reference);
    const PictureFormat format = pictureFormatOf(options);
    const OutputKind& kind = format == PictureFormat::svg   ? svgOutput
                             : format == PictureFormat::pdf ? pdfOutput
                                                            : pictureOutput;
    std::string error;
    const std::optional<std::vector<std::string>> targets =
        outputTargets(options.outputPath, pathsOf(*files), kind, error);
    if (!targets) return usageError(error);
    return exportPictures(*files, *targets, options.scale, format, options.band, reference, choicesOf(options));
}

int run(int argc, char** argv, unsigned closedAtStart) {
    std::string error;
    const std::optional<Options> options =
        parseOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("BODEPLOT_DISPLAY"), error);
    if (!options) return usageError(error);
    if (options->help) {
        std::fputs(usageLines, stdout);
        std::fputs(helpText, stdout);
        return 0;
    }
    if (options->version) {
        std::fputs("bodeplot " BODEPLOT_VERSION "\n", stdout);
        return 0;
    }
    if (options->info != InfoChoice::none || options->outputGiven || options->csv ||
        options->display == DisplayChoice::headless) {
        keepOnPastFileSizeLimit();
    }
    std::optional<Reference> reference;
    if (options->reference != ReferenceChoice::none) {
        reference = readReference(*options);
        if (!reference) return 2;
    }
    const Reference* const against = reference ? &*reference : nullptr;
    if (options->info != InfoChoice::none) {
        const std::optional<std::vector<DataFilePath>> files = dataFiles(options->files);
        if (!files) return 1;
        return printFigures(*files, options->info == InfoChoice::json ? FiguresForm::json : FiguresForm::text,
                            options->band, against, options->reading);
    }
    if (options->outputGiven || options->csv) return exportAll(*options, against);
    const std::optional<std::vector<DataFilePath>> paths = dataFiles(options->files);
    if (!paths) return 1;
    std::vector<NamedDataFile> files;
    for (const DataFilePath& path : *paths) files.push_back(NamedDataFile{path.path, STDIN_FILENO, false, path.listed});
    const auto standardInput =
        std::find_if(files.begin(), files.end(), [](const NamedDataFile& file) { return file.path == "-"; });
    if (standardInput != files.end()) {
        if (options->display != DisplayChoice::headless && isatty(STDIN_FILENO) != 1) {
            standardInput->inputDescriptor = takeKeysFromTerminal();
        }
        // Among several files a run may come back to it: it is read once,
        // whole, and each time from the start of that copy. A terminal is
        // read as typed, each time anew.
        if (files.size() > 1 && isatty(standardInput->inputDescriptor) != 1) {
            const int copy = keepWhole(standardInput->inputDescriptor);
            if (copy >= 0) *standardInput = NamedDataFile{"-", copy, true};
        }
    } else if ((closedAtStart & 1u) != 0 && options->display != DisplayChoice::headless) {
        takeKeysInsteadOfNothing();
    }
    if (options->display == DisplayChoice::headless) return runHeadless(*options, files, against);
    std::unique_ptr<Display> display = openDisplay(options->display, error);
    if (!display) {
        std::fprintf(stderr, "bodeplot: %s\n", error.c_str());
        return 1;
    }
    return runOn(*display, files, options->band, against, choicesOf(*options));
}

}  // namespace

int main(int argc, char** argv) {
    const unsigned closed = reserveStandardDescriptors();
    try {
        return run(argc, argv, closed);
    } catch (const std::bad_alloc&) {
        std::fputs("bodeplot: Out of memory\n", stderr);
        return 1;
    }
}
