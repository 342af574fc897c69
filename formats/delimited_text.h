#pragma once
// Delimited text, as spreadsheets, audio and room analysers and
// oscilloscopes write it (CSV, TSV, space-separated .frd): an optional
// header row; comment lines starting with "#", "!", "*" or ";"; fields
// separated by ",", ";", a tab or runs of spaces, whichever the first row
// that is no comment uses; with ";" a decimal comma is taken too. The
// first three numeric columns are the frequency, the amplitude in dB and
// the phase in degrees; with two only, the phase is 0.
#include <string_view>

#include "plotter/response_data.h"

namespace bodeplot {

// Whether a name is one of delimited text: ".csv", ".tsv" or ".frd" in any
// letter case.
bool delimitedTextName(std::string_view path);

void readDelimitedText(std::string_view text, ResponseData& data);

}  // namespace bodeplot
