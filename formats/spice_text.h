#pragma once
// The text a circuit simulator exports of an AC analysis: a first line
// "Freq." and the traces' names, separated by tabs; then a line a
// frequency, each trace in polar form "(-3.0103dB,-45°)" or cartesian
// "0.5,-0.5". The degree sign may be UTF-8 or Latin-1, and the file UTF-16LE
// with a byte-order mark. A stepped simulation writes "Step Information:
// ..." ahead of each run's lines. One trace of one run is read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "plotter/response_data.h"

namespace bodeplot {

// Whether the start of a file is such an export's: its first line begins
// with "Freq." and a tab (in UTF-8, with or without a byte-order mark, or
// in UTF-16LE after its mark).
bool looksLikeSpiceText(std::string_view start);

// The file's text as UTF-8: a UTF-16LE file (by its byte-order mark)
// converted, a UTF-8 byte-order mark dropped, anything else as it is.
std::string spiceTextOf(std::string_view bytes);

// What follows "Step Information:" on each such line (trimmed), in order;
// nothing for a simulation that was not stepped.
std::vector<std::string> spiceSteps(std::string_view text);

// Reads the trace named `trace` (the first when empty; names compare
// without regard to letter case where none is the same) of run `step`
// (from 0) of `text` (spiceTextOf's) into `data`.
void readSpiceText(std::string_view text, std::string_view trace, std::size_t step, ResponseData& data);

}  // namespace bodeplot
