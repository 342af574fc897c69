#include "plotter/file_list.h"

#include <memory>

#include "plotter/run.h"
#include "screen/run_end.h"

namespace bodeplot {

std::string fileTitle(std::string_view path, std::size_t index, std::size_t count) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos || slash + 1 == path.size()
                                      ? path
                                      : path.substr(slash + 1);
    return "bodeplot - " + std::string(name) + " (" + std::to_string(index + 1) + " of " + std::to_string(count) +
           ")";
}

void runPlotterOverFiles(Display& display, const std::vector<NamedDataFile>& files) {
    std::vector<PromptAnswer> list;
    list.reserve(files.size());
    for (const NamedDataFile& file : files) list.push_back(PromptAnswer{file, false});
    std::size_t shown = 0;
    std::unique_ptr<PlotterRun> run;
    for (;;) {
        const bool several = list.size() > 1;
        if (several) display.showTitle(fileTitle(list[shown].file.path, shown, list.size()).c_str());
        // Each run begins with records of its own, as the run of one file
        // does; those of the run before go only now, once the display has
        // let go of their readout.
        run = std::make_unique<PlotterRun>(display);
        run->steps = FileSteps{several && shown > 0, several && shown + 1 < list.size(), several};
        try {
            runPlotterWith(*run, list.empty() ? nullptr : &list[shown]);
        } catch (const RunLeft& left) {
            switch (left.way) {
                case RunLeft::Way::next:
                    // Only a report's key moves on from the last file.
                    if (shown + 1 == list.size()) endProgram(run->console);
                    ++shown;
                    break;
                case RunLeft::Way::previous: --shown; break;
                case RunLeft::Way::dropped: {
                    // A name typed at the prompt is the file shown, to come
                    // back to as it was typed.
                    if (list.empty() && run->fileName) list.push_back(PromptAnswer{{*run->fileName, 0}, true});
                    const std::size_t at = list.empty() ? 0 : shown + 1;
                    // A file of the name "-" is no standard input.
                    const std::string path = left.droppedFile == "-" ? "./-" : left.droppedFile;
                    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                                PromptAnswer{NamedDataFile{path, 0}, false});
                    shown = at;
                    break;
                }
            }
        }
    }
}

}  // namespace bodeplot
