#include "formats/delimited_text.h"

#include <string>

#include "core/run_end.h"
#include "formats/text_reading.h"

namespace bodeplot {

namespace {

bool isComment(std::string_view line) {
    return !line.empty() && (line.front() == '#' || line.front() == '!' || line.front() == '*' || line.front() == ';');
}

// The fields of a row: split at `delimiter`, or at runs of blanks where
// it is ' ' (blanks and tabs then); each trimmed, quotes around it taken
// off.
struct Row {
    std::string_view line;
    char delimiter;
    std::size_t at = 0;
    bool done = false;
};

bool nextField(Row& row, std::string_view& field) {
    const std::string_view line = row.line;
    if (row.delimiter == ' ') {
        while (row.at < line.size() && (line[row.at] == ' ' || line[row.at] == '\t')) ++row.at;
        if (row.at >= line.size()) return false;
        const std::size_t start = row.at;
        while (row.at < line.size() && line[row.at] != ' ' && line[row.at] != '\t') ++row.at;
        field = line.substr(start, row.at - start);
    } else {
        if (row.done) return false;
        const std::size_t end = line.find(row.delimiter, row.at);
        if (end == std::string_view::npos) {
            field = line.substr(row.at);
            row.done = true;
        } else {
            field = line.substr(row.at, end - row.at);
            row.at = end + 1;
        }
        field = trimmed(field);
    }
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    return true;
}

// A field as a number; with ";" between fields a decimal comma reads as a
// point.
bool fieldNumber(std::string_view field, char delimiter, float& value, std::string& spare) {
    if (delimiter == ';' && field.find(',') != std::string_view::npos) {
        spare.assign(field);
        for (char& c : spare) {
            if (c == ',') c = '.';
        }
        return readNumber(spare, value);
    }
    return readNumber(field, value);
}

constexpr std::size_t maxColumns = 3;

// The quick road for a row of plain numbers in the first columns, as
// nearly every row is: false where the row needs the fields' own reading
// (a comment, quotes, a decimal comma, a column skipped, anything wrong),
// which then reads it.
bool plainRow(std::string_view line, char delimiter, std::size_t columnCount, float* values) {
    const char* p = line.data();
    const char* const end = p + line.size();
    p = skipBlanks(p, end);
    for (std::size_t c = 0; c < columnCount; ++c) {
        if (c > 0) {
            if (delimiter == ' ') {
                if (p == end || (*p != ' ' && *p != '\t')) return false;
            } else {
                p = skipBlanks(p, end);
                if (p == end || *p != delimiter) return false;
                ++p;
            }
            p = skipBlanks(p, end);
        }
        p = scanNumber(p, end, values[c]);
        if (p == nullptr) return false;
    }
    // What follows the last number read: nothing, or the next field.
    if (p == end) return true;
    if (delimiter == ' ') return *p == ' ' || *p == '\t';
    p = skipBlanks(p, end);
    return p == end || *p == delimiter;
}

// The delimiter of a row: the first of a tab, ";", "," and blanks that
// splits it into two numbers or more; for a header row, the first of them
// it holds.
char delimiterOf(std::string_view line) {
    std::string spare;
    char present = 0;
    for (const char candidate : {'\t', ';', ',', ' '}) {
        if (candidate != ' ' && line.find(candidate) == std::string_view::npos) continue;
        if (present == 0) present = candidate;
        Row row{line, candidate};
        std::string_view field;
        float value = 0;
        int numbers = 0;
        while (numbers < 2 && nextField(row, field)) numbers += fieldNumber(field, candidate, value, spare) ? 1 : 0;
        if (numbers >= 2) return candidate;
    }
    return present;
}

}  // namespace

bool delimitedTextName(std::string_view path) {
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string_view::npos || path[dot] != '.') return false;
    const std::string_view extension = path.substr(dot + 1);
    return equalsIgnoringCase(extension, "csv") || equalsIgnoringCase(extension, "tsv") ||
           equalsIgnoringCase(extension, "frd");
}

void readDelimitedText(std::string_view text, ResponseData& data) {
    // A byte-order mark, as spreadsheets write one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    PointGatherer points(data, text.size() / 8);
    TextLines lines{text};
    std::string_view line;
    char delimiter = 0;
    bool headerPossible = true;
    // The numeric columns, found from the first row of data.
    std::size_t columns[maxColumns] = {};
    std::size_t columnCount = 0;
    std::string spare;
    // The columns are the first ones, as they nearly always are: rows take
    // the quick road.
    bool plain = false;
    while (nextLine(lines, line)) {
        float values[maxColumns] = {};
        if (plain && plainRow(line, delimiter, columnCount, values)) {
            addPoint(points, lines.number, values[0], values[1], columnCount > 2 ? values[2] : 0.0f);
            continue;
        }
        const std::string_view content = trimmed(line);
        if (content.empty() || isComment(content)) continue;
        if (delimiter == 0) delimiter = delimiterOf(content);
        Row row{content, delimiter};
        std::string_view field;
        if (columnCount == 0) {
            // The first row: its numeric columns, or a header row of none.
            std::size_t index = 0;
            while (columnCount < maxColumns && nextField(row, field)) {
                if (fieldNumber(field, delimiter, values[columnCount], spare)) columns[columnCount++] = index;
                ++index;
            }
            if (columnCount == 0 && headerPossible) {
                // The rows of data may be delimited otherwise than the header.
                headerPossible = false;
                delimiter = 0;
                continue;
            }
            if (columnCount < 2) {
                lineFault(lines.number, columnCount == 0
                                            ? "expected numbers: a frequency, an amplitude and a phase"
                                            : "expected at least two numbers: a frequency and an amplitude");
            }
            plain = columns[0] == 0 && columns[1] == 1 && (columnCount == 2 || columns[2] == 2);
        } else {
            std::size_t index = 0, taken = 0;
            while (taken < columnCount && nextField(row, field)) {
                if (index == columns[taken]) {
                    if (!fieldNumber(field, delimiter, values[taken], spare)) {
                        lineFault(lines.number, "expected a number in column " + std::to_string(index + 1) + ", not " +
                                                    quotedField(field));
                    }
                    ++taken;
                }
                ++index;
            }
            if (taken < columnCount) {
                lineFault(lines.number, "expected a number in column " + std::to_string(columns[taken] + 1) +
                                            ", found " + std::to_string(index) + " columns");
            }
        }
        headerPossible = false;
        addPoint(points, lines.number, values[0], values[1], columnCount > 2 ? values[2] : 0.0f);
    }
    finishPoints(points);
}

}  // namespace bodeplot
