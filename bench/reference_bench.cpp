// What a reference costs an export: the largest file (16383 points) drawn
// over by, or taken from, a reference of as many points, against the plain
// export of the file. Per file, the reference read once before, as a batch
// reads it; and the whole command, which reads it too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "app/export.h"

extern char** environ;

namespace bodeplot {
namespace {

namespace fs = std::filesystem;

// A first-order low-pass over three decades, one point a line, its phase
// smooth or swinging through several turns (as the drawing's benchmark
// has it, so that the phase crosses the whole plot); the reference's
// corner and frequencies lie a little off the file's, so that every point
// of the difference is interpolated.
void writeResponse(const fs::path& path, double corner, double frequencyFactor, bool swinging) {
    std::ofstream out(path, std::ios::binary);
    constexpr int points = 16383;
    out << -points << "\r\n";
    char line[96];
    for (int i = 0; i < points; ++i) {
        const double t = static_cast<double>(i) / (points - 1);
        const double frequency = std::pow(10.0, 1.0 + 3.0 * t) * frequencyFactor;
        const double ratio = frequency / corner;
        const double amplitude = -10.0 * std::log10(1.0 + ratio * ratio);
        const double phase =
            -std::atan(ratio) * 180.0 / std::numbers::pi + (swinging ? 170.0 * std::sin(40.0 * t) : 0.0);
        std::snprintf(line, sizeof line, "%.7g, %.7g, %.7g\r\n", frequency, amplitude, phase);
        out << line;
    }
}

struct BenchFiles {
    BenchFiles() {
        char pattern[] = "/tmp/bpreferenceXXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        directory = pattern;
        for (const bool swinging : {false, true}) {
            const std::string kind = swinging ? "swinging" : "smooth";
            writeResponse(directory / (kind + ".dat"), 1000.0, 1.0, swinging);
            writeResponse(directory / (kind + "-reference.dat"), 1100.0, 1.00007, swinging);
            for (const ReferenceUse use : {ReferenceUse::overlay, ReferenceUse::difference}) {
                Reference& r = references[swinging][use == ReferenceUse::difference];
                r.use = use;
                r.path = r.name = (directory / (kind + "-reference.dat")).string();
                loadNamedResponseData(r.data, NamedDataFile{r.path, 0});
            }
        }
    }
    ~BenchFiles() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    fs::path directory;
    Reference references[2][2];  // [swinging][difference]
};

const BenchFiles& benchFiles() {
    static const BenchFiles files;
    return files;
}

// The file's name: range(1) 0 smooth, 1 swinging.
std::string fileName(const benchmark::State& state) { return state.range(1) != 0 ? "swinging.dat" : "smooth.dat"; }

// range(0) 0: the plain export, 1: --compare, 2: --minus.
const Reference* referenceOf(const BenchFiles& files, const benchmark::State& state) {
    if (state.range(0) == 0) return nullptr;
    return &files.references[state.range(1) != 0][state.range(0) == 2];
}

void BM_ExportAgainstReference(benchmark::State& state) {
    const BenchFiles& files = benchFiles();
    const Reference* reference = referenceOf(files, state);
    const std::vector<DataFilePath> file{{(files.directory / fileName(state)).string(), false}};
    const std::vector<std::string> target{(files.directory / "out.png").string()};
    for (auto _ : state) {
        if (exportPictures(file, target, 1, PictureFormat::png, std::nullopt, reference) != 0) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}
BENCHMARK(BM_ExportAgainstReference)
    ->ArgNames({"plain_compare_minus", "swinging"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

bool runCommand(const BenchFiles& files, const benchmark::State& state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, files.directory.c_str());
    const std::string file = fileName(state);
    std::vector<std::string> arguments{BODEPLOT_EXE, "-o", "out.png", file};
    const std::string reference = file.substr(0, file.size() - 4) + "-reference.dat";
    if (state.range(0) == 1) arguments.push_back("--compare=" + reference);
    if (state.range(0) == 2) arguments.push_back("--minus=" + reference);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, BODEPLOT_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CommandAgainstReference(benchmark::State& state) {
    const BenchFiles& files = benchFiles();
    for (auto _ : state) {
        if (!runCommand(files, state)) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}
BENCHMARK(BM_CommandAgainstReference)
    ->ArgNames({"plain_compare_minus", "swinging"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace bodeplot
