#pragma once
// Where an export writes its pictures: each data file's picture name, and
// the targets of `-o`, refused when they would clash or replace a data file.
// A picture in a directory is named by pictureName (platform/kit/picture_name.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bodeplot {

// What an export writes: the extension of the names in a directory, and
// what its messages call one such file.
struct OutputKind {
    std::string_view extension;  // ".png"
    std::string_view noun;       // "picture"
};
inline constexpr OutputKind pictureOutput{".png", "picture"};
inline constexpr OutputKind csvOutput{".csv", "CSV file"};
inline constexpr OutputKind svgOutput{".svg", "picture"};
inline constexpr OutputKind pdfOutput{".pdf", "picture"};

// Where each file's output goes for `-o output`: in the directory when
// `output` is one (PATH/NAME.png), else `output` itself for the one file.
// Nothing, with `error` set, for a usage error: several files without a
// directory, standard input into a directory, two files on one output, an
// output that would replace a data file.
std::optional<std::vector<std::string>> outputTargets(const std::string& output, const std::vector<std::string>& files,
                                                      const OutputKind& kind, std::string& error);
std::optional<std::vector<std::string>> pictureTargets(const std::string& output, const std::vector<std::string>& files,
                                                       std::string& error);

// The output's name in a directory: pictureName's rule
// (platform/kit/picture_name.h) with the kind's extension ("b.measure.dat"
// gives "b.measure.png" or "b.measure.csv").
std::string outputName(const std::string& file, std::string_view extension);

// `-o output` asks for CSV by its name: no directory, and a name ending in
// ".csv" in any letter case.
bool namesCsvFile(const std::string& output);
// The same for `kind`'s extension.
bool namesFileOf(const std::string& output, const OutputKind& kind);

}  // namespace bodeplot
