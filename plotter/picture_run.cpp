/*
 * Loads and plots a file in the run's own screen, turning the two exceptions that end a run into
 * returned text; the picture is then a view of that screen's bits, not a copy.
 */
#include "plotter/picture_run.h"

#include "core/run_end.h"

namespace bodeplot {

std::string drawPlotPicture(PictureRun& drawing, const NamedDataFile& file) {
    PlotterRun& run = drawing.run;
    try {
        loadNamedResponseData(run.data, file);
        drawPlot(run);
    } catch (const FatalError& error) {
        return error.message;
    } catch (const RunEnded&) {
        // Scaling's stop is the one ending short of a fatal error.
        return std::string(frequencyStopMessage);
    }
    // Reached only when nothing was thrown; the returns above leave run.data as it stands.
    run.data = ResponseData{};
    return {};
}

PlotPicture finishedPicture(const PictureRun& drawing) {
    return PlotPicture{rasterWidth, rasterHeight, rasterRowBytes, drawing.run.console.graphics.bits.data()};
}

}  // namespace bodeplot
