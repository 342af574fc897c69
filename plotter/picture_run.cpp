#include "plotter/picture_run.h"

#include <new>

#include "core/run_end.h"
#include "plotter/band.h"
#include "plotter/scaling.h"

namespace bodeplot {

namespace {

// The display of a picture's run.
class NothingShown final : public Display {
public:
    void present(const TextScreen&, const GraphicsScreen*) override {}
    Key readKey(int) override { return Key{KeyKind::endOfInput, 0}; }
    void waitForInput(int) override {}
    void discardTypedKeys() override {}
    void bell() override {}
    void pause(int) override {}
    bool redirected() const override { return false; }
    void returnToStartMode(const TextScreen&, const GraphicsScreen*) override {}
};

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

// The file's points in `band`, in place of the whole file's.
void takeBand(ResponseData& data, const std::optional<FrequencyBand>& band) {
    if (!band) return;
    keepPointsInBand(data, *band);
    if (storedPoints(data) < leastBandPoints) fail(fewerPointsMessage(*band));
}

}  // namespace

PictureRun::PictureRun() : display(std::make_unique<NothingShown>()), run(*display) {}

std::string drawPlotPicture(PictureRun& drawing, const NamedDataFile& file, const std::optional<FrequencyBand>& band) {
    PlotterRun& run = drawing.run;
    const std::string message = reportOf([&] {
        loadNamedResponseData(run.data, file, run.choices.reading);
        // A difference is banded as a file is: of the whole file and REF.
        takeReference(run.data, run.reference);
        takeBand(run.data, band);
        run.band = band;
        drawPlot(run);
    });
    if (message.empty()) run.data = run.overlay = ResponseData{};
    return message;
}

std::string readPlotData(PictureRun& drawing, const NamedDataFile& file, const std::optional<FrequencyBand>& band) {
    PlotterRun& run = drawing.run;
    return reportOf([&] {
        loadNamedResponseData(run.asRead, file, run.choices.reading);
        takeReference(run.asRead, run.reference);
        takeBand(run.asRead, band);
        ScaleExtras extras;
        extras.spanOneAmplitude = showsDifference(run.reference);
        checkScale(run.console, run.asRead, extras);
    });
}

PlotPicture finishedPicture(const PictureRun& drawing) {
    const GraphicsScreen& graphics = drawing.run.console.graphics;
    return PlotPicture{rasterWidth, rasterHeight, rasterRowBytes, graphics.bits.data(), graphics.characters.data()};
}

}  // namespace bodeplot
