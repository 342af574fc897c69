// Loading a full data file (16383 points, about 500 KB) against a plain
// strtod loop over the same bytes in memory; and the same points in the
// other formats, each loaded as a FILE named is, beside the legacy file
// loaded the same way.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "drive/byte_stream.h"
#include "plotter/response_data.h"

namespace {

using namespace bodeplot;

// A low-pass response over six decades, one point per line: `form` gives
// the text of one point from its frequency, dB and degrees, after `text`.
template <class Form>
std::string pointsFile(std::string text, Form form) {
    char line[200];
    for (int k = 1; k <= 16383; ++k) {
        const double frequency = 10.0 * std::pow(10.0, 6.0 * (k - 1) / 16382.0);
        const double ratio = frequency / 1000.0;
        const double amplitude = -10.0 * std::log10(1.0 + ratio * ratio);
        const double phase = -std::atan(ratio) * 180.0 / std::numbers::pi;
        form(line, sizeof line, frequency, amplitude, phase);
        text += line;
    }
    return text;
}

// The legacy data file.
std::string generatedFile() {
    return pointsFile("-16383\r\n", [](char* l, std::size_t n, double f, double a, double p) {
        std::snprintf(l, n, "%.7g, %.6g, %.6g\r\n", f, a, p);
    });
}

// The same points as the other formats write them.
struct OtherFiles {
    // The polar value of a point as re and im.
    static double re(double db, double degrees) {
        return std::pow(10.0, db / 20) * std::cos(degrees * std::numbers::pi / 180);
    }
    static double im(double db, double degrees) {
        return std::pow(10.0, db / 20) * std::sin(degrees * std::numbers::pi / 180);
    }
    std::string touchstoneDb =
        pointsFile("# Hz S DB R 50\r\n", [](char* l, std::size_t n, double f, double a, double p) {
            std::snprintf(l, n, "%.7g %.6g %.6g\r\n", f, a, p);
        });
    std::string touchstoneRi =
        pointsFile("! two ports\n# MHz S RI R 50\n", [](char* l, std::size_t n, double f, double a, double p) {
            std::snprintf(l, n, "%.9e 0.05 0 %.9e %.9e %.9e %.9e 0.05 0\n", f / 1e6, re(a, p), im(a, p), re(a, p),
                          im(a, p));
        });
    std::string spicePolar =
        pointsFile("Freq.\tV(out)\tV(in)\n", [](char* l, std::size_t n, double f, double a, double p) {
            std::snprintf(l, n, "%.14e\t(%.6edB,%.6e\xC2\xB0)\t(0.000000e+000dB,0.000000e+000\xC2\xB0)\n", f, a, p);
        });
    std::string csv = pointsFile(
        "frequency,amplitude_db,phase_deg\n",
        [](char* l, std::size_t n, double f, double a, double p) { std::snprintf(l, n, "%.7g,%.6g,%.6g\n", f, a, p); });
};

struct BenchFile {
    BenchFile() {
        char pattern[] = "/tmp/bpbenchXXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        directory = pattern;
        path = directory + "/load.dat";
        std::ofstream(path, std::ios::binary) << bytes;
        std::ofstream(directory + "/load.s1p", std::ios::binary) << other.touchstoneDb;
        std::ofstream(directory + "/load.s2p", std::ios::binary) << other.touchstoneRi;
        std::ofstream(directory + "/load.txt", std::ios::binary) << other.spicePolar;
        std::ofstream(directory + "/load.csv", std::ios::binary) << other.csv;
    }
    ~BenchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }
    std::string bytes = generatedFile();
    OtherFiles other;
    std::string directory;
    std::string path;
};

const BenchFile& benchFile() {
    // Made on the first call and removed at exit, so the benchmarks share one file and make it
    // outside their timed loops.
    static const BenchFile file;
    return file;
}

void loadFile(benchmark::State& state) {
    const BenchFile& file = benchFile();
    for (auto _ : state) {
        // A fresh object each pass, so no arrays from the pass before are reused.
        ResponseData data;
        loadResponseData(data, file.path);
        benchmark::DoNotOptimize(data.phase.data());
        if (data.pointCount != 16383) state.SkipWithError("file did not load");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}

// The reader alone: the file already open (in memory), read from its start
// each time, without the name's completion and the open.
void readOpenFile(benchmark::State& state) {
    const BenchFile& file = benchFile();
    HostFile open(memfd_create("bench-data", MFD_CLOEXEC));
    // A short write counts as failure too, since the passes would then read less than the bytes
    // reported.
    if (write(open.descriptor, file.bytes.data(), file.bytes.size()) != static_cast<ssize_t>(file.bytes.size())) {
        state.SkipWithError("no file in memory");
        return;
    }
    for (auto _ : state) {
        ResponseData data;
        // The write above, and each read after it, leaves the offset further on; without this even
        // the first pass would start at the end of the data.
        lseek(open.descriptor, 0, SEEK_SET);
        ByteStream stream = fileStream(open);
        readResponse(data, stream);
        benchmark::DoNotOptimize(data.phase.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}

// The same numbers through strtod: separators skipped, each value stored as
// a float, no file, no checks.
void strtodLoop(benchmark::State& state) {
    const BenchFile& file = benchFile();
    // Three values a point and the count in the first line: 3 * 16383 + 1 = 49150.
    std::vector<float> values(3 * 16383 + 1);
    for (auto _ : state) {
        const char* p = file.bytes.c_str();
        const char* const end = p + file.bytes.size();
        std::size_t n = 0;
        while (p < end) {
            while (p < end && (*p == ' ' || *p == ',' || *p == '\r' || *p == '\n')) ++p;
            if (p >= end) break;
            char* after = nullptr;
            const double value = std::strtod(p, &after);
            // strtod leaves after at p when it finds no number; stepping one character then keeps
            // the loop from standing still.
            p = after == p ? p + 1 : after;
            if (n < values.size()) values[n++] = static_cast<float>(value);
        }
        benchmark::DoNotOptimize(values.data());
        if (n != values.size()) state.SkipWithError("wrong number of values");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
}

// A file named on the command line, by the reader its name and first line
// choose: the legacy file and the same points in each other format.
void loadNamed(benchmark::State& state, const char* name) {
    const BenchFile& file = benchFile();
    const NamedDataFile named{file.directory + "/" + name, 0};
    std::int64_t bytes = 0;
    for (auto _ : state) {
        ResponseData data;
        loadNamedResponseData(data, named);
        benchmark::DoNotOptimize(data.phase.data());
        if (data.pointCount != 16383) state.SkipWithError("file did not load");
    }
    bytes = static_cast<std::int64_t>(std::filesystem::file_size(named.path));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK_CAPTURE(loadNamed, legacy, "load.dat")->Name("LoadNamed/legacy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadNamed, touchstoneDb, "load.s1p")
    ->Name("LoadNamed/touchstone-s1p-db")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadNamed, touchstoneRi, "load.s2p")
    ->Name("LoadNamed/touchstone-s2p-ri")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadNamed, spice, "load.txt")->Name("LoadNamed/spice-polar-2-traces")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadNamed, csv, "load.csv")->Name("LoadNamed/csv")->Unit(benchmark::kMicrosecond);

BENCHMARK(loadFile)->Name("LoadResponseData/file")->Unit(benchmark::kMicrosecond);
BENCHMARK(readOpenFile)->Name("ReadResponse/open-file")->Unit(benchmark::kMicrosecond);
BENCHMARK(strtodLoop)->Name("StrtodLoop/memory")->Unit(benchmark::kMicrosecond);

}  // namespace
