// Fuzz target for the whole plot: any bytes become the data file, which is
// drawn as an export draws it (drawPlotPicture), by its path, and shown by a
// whole run on a display without keys, its name typed at the prompt; the
// display reads the run's readout table across the screen. Every ending
// must be one of the run's own: a fault with one of the program's
// messages, or the stop for a frequency that a logarithmic axis cannot
// take, with its message on the screen; and a plot drawn must be the same
// in the picture and in the run.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "core/run_end.h"
#include "platform/kit/readout_text.h"
#include "platform/kit/script_display.h"
#include "plotter/picture_run.h"
#include "plotter/scaling.h"

using namespace bodeplot;

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

// The data file lies in a directory of this process's own, so that several
// fuzzing processes (-jobs, -workers) never share it, and the working
// directory stays as it was: relative paths given to the fuzzer keep working.
// Its name is typed as a user would type it, drive and all.
char workDirectory[] = "/tmp/bpXXXXXX";
std::string dataPath;
std::string dataFileName;

void writeDataFile(std::string_view bytes) {
    std::FILE* file = std::fopen(dataPath.c_str(), "wb");
    require(file != nullptr);
    require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    require(std::fclose(file) == 0);
}

bool screenShows(const TextScreen& text, std::string_view line) {
    for (const auto& row : text.cells) {
        if (std::string_view(row.data(), row.size()).substr(0, line.size()) == line) return true;
    }
    return false;
}

// Every pixel on a coarse grid over the screen and just around the plot
// rectangle's edges: a readout only inside the rectangle, and then of a
// point of the file with its values.
void readAcross(const ReadoutTable& table, int pointCount) {
    const int columns[] = {-1, 0, 47, 48, 49, 100, 228, 319, 408, 500, 587, 588, 589, 639, 640};
    const int rows[] = {-1, 0, 7, 8, 9, 50, 97, 120, 185, 186, 187, 199, 200};
    for (const int x : columns) {
        for (const int y : rows) {
            const std::optional<Readout> readout = readoutAt(table, x, y);
            const bool inside = x >= 48 && x <= 588 && y >= 8 && y <= 186;
            require(!readout || inside);
            if (readout) require(readout->point >= 1 && readout->point <= pointCount && !readout->values.empty());
        }
    }
}

// The run's display: no keys, so that the plot or a report ends the run at
// once; the table read while it lasts, the screens kept as they last stood.
class ReadingDisplay final : public HiddenDisplay {
public:
    void showReadout(const ReadoutTable& table) override {
        readAcross(table, table.pointCount);
        ++tables;
    }
    void returnToStartMode(const TextScreen& shownText, const GraphicsScreen* shownGraphics) override {
        text = shownText;
        graphics.reset();
        if (shownGraphics != nullptr) graphics = *shownGraphics;
    }

    int tables = 0;
    TextScreen text;
    std::optional<GraphicsScreen> graphics;
};

void removeWorkDirectory() {
    std::remove(dataPath.c_str());
    rmdir(workDirectory);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    require(mkdtemp(workDirectory) != nullptr);
    dataPath = std::string(workDirectory) + "/data.dat";
    dataFileName = "C:\\TMP\\" + std::string(workDirectory + 5) + "\\DATA.DAT";
    std::atexit(removeWorkDirectory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::set<std::string> messages = {"Input past end of file", "Overflow",      "Type mismatch",
                                                   "Subscript out of range", "Out of memory", "Division by zero",
                                                   "Illegal function call"};
    writeDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
    const NamedDataFile file{dataPath, 0};
    PictureRun drawing;
    // A name typed at the prompt is always read as the legacy format, so the
    // file named is too: the picture and the typed run then read alike.
    drawing.run.choices.reading.format = DataFormat::legacy;
    const std::string message = drawPlotPicture(drawing, file);
    const bool drawn = message.empty();
    const bool stopped = message == frequencyStopMessage;
    require(drawn || stopped || messages.count(message) == 1);

    // The run answers its prompt with the file's name typed, drive and all.
    ReadingDisplay display;
    PlotterRun run(display);
    const PromptAnswer typed{NamedDataFile{dataFileName, 0}, true};
    try {
        runPlotterWith(run, &typed);
    } catch (const RunEnded&) {}
    if (drawn) {
        const PlotPicture picture = finishedPicture(drawing);
        require(display.graphics && display.tables == 1);
        require(std::equal(display.graphics->bits.begin(), display.graphics->bits.end(), picture.bits));
    } else {
        require(display.tables == 0);
        if (stopped) require(screenShows(display.text, frequencyStopMessage));
    }
    return 0;
}
