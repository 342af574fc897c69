#pragma once
// The figures and the points of data files for other tools: --info prints
// each file's figures, --csv writes its points, with the export's reports
// and statuses.
#include <string>
#include <vector>

namespace bodeplot {

enum class FiguresForm { text, json };

// Each file's figures on standard output in the files' order, as text for
// people or one JSON object a line. A file whose run would end in a report
// is told on stderr as "bodeplot: NAME: MESSAGE" and left out. The status:
// 0 when every file was read and the output written, 1 otherwise.
int printFigures(const std::vector<std::string>& files, FiguresForm form);

// Each file's points as CSV into its target ("-": standard output), whole
// or not at all, as exportPictures writes pictures; the same reports and
// statuses.
int writePointsCsv(const std::vector<std::string>& files, const std::vector<std::string>& targets);

}  // namespace bodeplot
