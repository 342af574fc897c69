#pragma once
// The figures of a response and its points as text: for people (aligned,
// with units, numbers as the screen writes them), as one JSON object, and
// the points as CSV. Each writes into a string; the standard library alone.
// Each form is a unit of its own: figure_numbers.cpp (the numbers),
// figures_text.cpp, figures_json.cpp and points_csv.cpp.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/frequency_band.h"
#include "plotter/figures.h"
#include "plotter/response_data.h"

namespace bodeplot {

// The shortest decimal that reads back as the same single-precision value
// ("100", "0.1", "1e+10", "-0"), and the shortest that reads back as the
// same double, in JSON's number form; "null" for what is not finite.
std::string floatJson(float value);
std::string doubleJson(double value);

// A number as the screen writes it, without the blank sign place (".5",
// "-20.25", "1E+07"); a double beyond single precision with seven digits
// in the same style.
std::string screenNumber(float value);
std::string screenNumber(double value);

// The figures for people: `name` on a line of its own, then one line a
// figure, a label column and the figure, lines ended by LF. With `band`,
// a line that names it after the points'.
std::string figuresText(std::string_view name, const ResponseFigures& figures,
                        const std::optional<FrequencyBand>& band = std::nullopt);

// The figures as one JSON object on one line, ended by LF; `name` as a
// JSON string (a byte that is no UTF-8 becomes U+FFFD). The fields are in
// README.md and the manual page. With `band`, the member "band" after
// "file": {"low":F1,"high":F2}, null for an open end.
std::string figuresJson(std::string_view name, const ResponseFigures& figures,
                        const std::optional<FrequencyBand>& band = std::nullopt);

// Points 1 to `points` of `data` (at most storedPoints of it) as CSV: the
// header "frequency,amplitude_db,phase_deg", one line a point, the values
// in floatJson's form, every line ended by LF.
std::string pointsCsv(const ResponseData& data, int points);

}  // namespace bodeplot
