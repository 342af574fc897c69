// Fuzz target for the whole plot: any bytes become the data file, which is
// loaded, scaled and drawn, frame and curves, on the headless display, as a
// run does it, and its readout table is made and read across the screen. Every ending must be one of the run's own: a fault with one
// of the program's messages, or the stop for a frequency that a
// logarithmic axis cannot take, with its message on the screen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/headless/headless_display.h"
#include "plotter/curves.h"
#include "plotter/frame.h"
#include "plotter/readout.h"
#include "plotter/response_data.h"
#include "plotter/scaling.h"
#include "screen/console.h"
#include "screen/run_end.h"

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
    static const std::set<std::string> messages = {"Input past end of file", "Overflow",
                                                   "Type mismatch",          "Subscript out of range",
                                                   "Out of memory",          "Division by zero",
                                                   "Illegal function call"};
    writeDataFile(std::string_view(reinterpret_cast<const char*>(data), size));
    HeadlessDisplay display({}, "", "");
    Console console(display);
    ResponseData response;
    ResponseData asRead;
    ReadoutStore readout;
    PlotLimits limits;
    AxisLabels labels;
    try {
        loadResponseData(response, dataFileName);
        asRead = response;
        scaleToPlot(console, response, limits, labels);
        drawFrame(console, limits, labels);
        drawCurves(console, response);
        readAcross(buildReadoutTable(readout, asRead, response, console.graphics), response.pointCount);
    } catch (const FatalError& error) {
        require(messages.count(error.message) == 1);
    } catch (const RunEnded&) {
        require(response.logFrequency && screenShows(console.text, "Error !!! Frequency must be greater than Zero!"));
    }
    return 0;
}
