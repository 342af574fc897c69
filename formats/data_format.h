#pragma once
// Which reader a data file takes, and the readers of the other formats
// over a file's whole text. Chosen by the user, or by the file: ".sNp"
// (any letter case) is Touchstone; ".csv", ".tsv" and ".frd" are delimited
// text; a first line "Freq." and a tab is a simulator's AC export;
// everything else is the legacy format.
#include <cstddef>
#include <string_view>

#include "plotter/response_data.h"

namespace bodeplot {

// How many bytes of a file's start formatOf looks at.
constexpr std::size_t formatSniffBytes = 16;

// The reader for a file of `path` whose text begins with `start` (at
// least formatSniffBytes of it, where the file has that many).
DataFormat formatOf(DataFormat chosen, std::string_view path, std::string_view start);
// Whether the name alone settles it, so that automatic needs no bytes.
bool formatByName(DataFormat chosen, std::string_view path);

// Reads `bytes`, the whole file, by `format` (any but the legacy one) into
// `data`: the trace and the step (SPICE) from `reading` and `step`.
void readOtherFormat(DataFormat format, std::string_view path, std::string_view bytes, const FileReading& reading,
                     std::size_t step, ResponseData& data);

}  // namespace bodeplot
