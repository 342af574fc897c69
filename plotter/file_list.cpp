#include "plotter/file_list.h"

#include <memory>

#include "core/run_end.h"
#include "drive/directory_files.h"
#include "plotter/run.h"

namespace bodeplot {

namespace {

// `file` as entries of the list: one a step of a stepped simulation's
// export, else the file itself.
void addEntries(std::vector<PromptAnswer>& list, const NamedDataFile& file, const FileReading& reading) {
    const std::vector<std::string> steps = namedFileSteps(file, reading);
    if (steps.size() < 2) {
        list.push_back(PromptAnswer{file, false});
        return;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        NamedDataFile step = file;
        step.step = i;
        step.stepText = steps[i];
        list.push_back(PromptAnswer{std::move(step), false});
    }
}

// A file dropped, or the files of a directory dropped (the directory itself
// where it holds none, to be reported in its turn).
std::vector<PromptAnswer> filesDropped(const std::string& path, const FileReading& reading) {
    // A file of the name "-" is no standard input.
    std::vector<std::string> empty;
    std::vector<DataFilePath> paths = dataFilesOf({path == "-" ? "./-" : path}, empty);
    if (paths.empty()) paths.push_back({path, false});
    std::vector<PromptAnswer> files;
    for (const DataFilePath& each : paths) {
        addEntries(files, NamedDataFile{each.path, 0, false, each.listed}, reading);
    }
    return files;
}

}  // namespace

void runPlotterOverFiles(Display& display, const std::vector<NamedDataFile>& files,
                         const std::optional<FrequencyBand>& band, const Reference* const& reference,
                         const PlotChoices& choices) {
    std::optional<FrequencyBand> shownBand = band;
    std::vector<PromptAnswer> list;
    list.reserve(files.size());
    for (const NamedDataFile& file : files) addEntries(list, file, choices.reading);
    std::size_t shown = 0;
    std::unique_ptr<PlotterRun> run;
    for (;;) {
        const bool several = list.size() > 1;
        // Each run begins with records of its own, as the run of one file
        // does; those of the run before go only now, once the display has
        // let go of their readout.
        auto next = std::make_unique<PlotterRun>(display);
        next->reference = reference;
        next->choices = choices;
        if (several) {
            ShownFile entry = shownFile(*next, list[shown].file.path.c_str(), list[shown].typed, shown, list.size());
            entry.step = list[shown].file.stepText.c_str();
            display.showFile(entry);
        }
        run = std::move(next);
        run->steps = FileSteps{several && shown > 0, several && shown + 1 < list.size(), several};
        run->handsOverFile = !several;
        run->band = shownBand;
        try {
            runPlotterWith(*run, list.empty() ? nullptr : &list[shown]);
        } catch (const RunLeft& left) {
            shownBand = run->band;
            const std::vector<PromptAnswer> dropped = left.way == RunLeft::Way::dropped
                                                          ? filesDropped(left.droppedFile, choices.reading)
                                                          : std::vector<PromptAnswer>{};
            switch (left.way) {
                case RunLeft::Way::next:
                    // Only a report's key moves on from the last file.
                    if (shown + 1 == list.size()) endProgram(run->console);
                    ++shown;
                    break;
                case RunLeft::Way::previous: --shown; break;
                case RunLeft::Way::again:
                    if (list.empty() && run->fileName) list.push_back(PromptAnswer{{*run->fileName, 0}, true});
                    break;
                case RunLeft::Way::dropped: {
                    // A name typed at the prompt is the file shown, to come
                    // back to as it was typed.
                    if (list.empty() && run->fileName) list.push_back(PromptAnswer{{*run->fileName, 0}, true});
                    const std::size_t at = list.empty() ? 0 : shown + 1;
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), dropped.begin(), dropped.end());
                    shown = at;
                    break;
                }
            }
        }
    }
}

}  // namespace bodeplot
