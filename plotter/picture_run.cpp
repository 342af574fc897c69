#include "plotter/picture_run.h"

#include <new>

#include "core/run_end.h"
#include "plotter/scaling.h"

namespace bodeplot {

namespace {

// "" when `steps` of a run with nothing shown went through, else the
// message of the report that ended it.
template <class Steps>
std::string reportOf(Steps steps) {
    try {
        steps();
    } catch (const FatalError& error) {
        return error.message;
    } catch (const std::bad_alloc&) {
        return "Out of memory";
    } catch (const RunEnded&) {
        // Scaling's stop is the one ending short of a fatal error.
        return std::string(frequencyStopMessage);
    }
    return {};
}

}  // namespace

std::string drawPlotPicture(PictureRun& drawing, const NamedDataFile& file) {
    PlotterRun& run = drawing.run;
    const std::string message = reportOf([&] {
        loadNamedResponseData(run.data, file);
        drawPlot(run);
    });
    if (message.empty()) run.data = ResponseData{};
    return message;
}

std::string readPlotData(PictureRun& drawing, const NamedDataFile& file) {
    PlotterRun& run = drawing.run;
    return reportOf([&] {
        loadNamedResponseData(run.asRead, file);
        checkScale(run.console, run.asRead);
    });
}

PlotPicture finishedPicture(const PictureRun& drawing) {
    return PlotPicture{rasterWidth, rasterHeight, rasterRowBytes, drawing.run.console.graphics.bits.data()};
}

}  // namespace bodeplot
