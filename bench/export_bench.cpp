// How long a picture takes to encode: the headless screenshot's 640 x 200,
// and an export's 640 x 400 (every row twice) and --scale=3, of a drawn plot;
// and the plot of the largest file a data file holds (16383 points) as PNG,
// SVG and PDF side by side, with the size of each. bench/vector_export.sh
// times the same exports as whole runs of the program.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/low_pass.h"
#include "platform/png_file.h"
#include "plotter/picture_run.h"
#include "screen/text_flow.h"
#ifdef BODEPLOT_VECTOR_BUILT
#include "platform/vector/vector_drawing.h"
#endif

namespace bodeplot {
namespace {

void encodePlot(benchmark::State& state) {
    PictureRun drawing;
    const std::string failure =
        drawPlotPicture(drawing, NamedDataFile{BODEPLOT_SOURCE_DIR "/examples/lowpass2.dat", 0});
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    const PlotPicture picture = finishedPicture(drawing);
    const int scale = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::vector<unsigned char> png;
    std::string error;
    for (auto _ : state) {
        encodeOneBitPng(png, picture.bits, picture.width, picture.height, picture.rowBytes, Rgb{255, 255, 255}, scale,
                        height, error);
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = static_cast<double>(png.size());
}
BENCHMARK(encodePlot)->Args({1, 1})->Args({1, 2})->Args({3, 6})->Unit(benchmark::kMicrosecond);

// The largest response written as a data file: a negative count (the
// logarithmic axis), a point a line.
std::string writeLargestResponse() {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("bodeplot-export-" + std::to_string(::getpid()) + ".dat")).string();
    const ResponseData data = lowPassResponse(true);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return {};
    std::fprintf(out, "%d\r\n", -data.pointCount);
    for (int k = 1; k <= data.pointCount; ++k) {
        const auto i = static_cast<std::size_t>(k);
        std::fprintf(out, "%.7g, %.7g, %.7g\r\n", static_cast<double>(data.frequency[i]),
                     static_cast<double>(data.amplitude[i]), static_cast<double>(data.phase[i]));
    }
    std::fclose(out);
    return path;
}

enum Format { png, svg, pdf };

// The whole export of the largest file but for writing it out: reading,
// drawing and encoding, as each file of a batch costs, with the heap kept
// as the export keeps it (app/export.cpp).
void exportLargest(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    const std::string path = writeLargestResponse();
    const auto format = static_cast<Format>(state.range(0));
    std::vector<unsigned char> bytes;
    std::string error;
    for (auto _ : state) {
        PictureRun drawing;
        const std::string failure = drawPlotPicture(drawing, NamedDataFile{path, 0});
        if (!failure.empty()) {
            state.SkipWithError(failure.c_str());
            break;
        }
        const PlotPicture picture = finishedPicture(drawing);
        if (format == png) {
            encodeOneBitPng(bytes, picture.bits, picture.width, picture.height, picture.rowBytes, Rgb{255, 255, 255}, 1,
                            2, error);
        } else {
#ifdef BODEPLOT_VECTOR_BUILT
            const BodeplotVectorPicture vector{format == svg ? bodeplotSvg : bodeplotPdf,
                                               picture.bits,
                                               picture.width,
                                               picture.height,
                                               picture.rowBytes,
                                               1,
                                               2,
                                               picture.characters,
                                               screenRows,
                                               screenColumns,
                                               {255, 255, 255},
                                               {0, 0, 0},
                                               1};
            drawVector(vector, bytes, error);
#else
            state.SkipWithError("built without the SVG and PDF exports");
            break;
#endif
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    std::remove(path.c_str());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(exportLargest)->ArgName("png0svg1pdf2")->Arg(png)->Arg(svg)->Arg(pdf)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bodeplot
