#include "web/saved_name.h"

#include <optional>
#include <string_view>

#include "screen/line_editor.h"

namespace bodeplot {

namespace {

constexpr std::string_view filePrompt = "Name of input file (D:\\Path\\Name.ext) ? ";

}  // namespace

std::string promptAnswer(const TextScreen& text) {
    std::string screen;
    for (const auto& row : text.cells) screen.append(row.begin(), row.end());
    const std::size_t prompt = screen.rfind(filePrompt);
    if (prompt == std::string::npos) return {};
    std::string line = screen.substr(prompt + filePrompt.size());
    // The rows after the answer are blank: the answer ends at the last
    // character that is not.
    const std::size_t last = line.find_last_not_of(' ');
    line.erase(last == std::string::npos ? 0 : last + 1);
    const std::optional<std::string> item = extractItem(line);
    return item ? *item : line;
}

std::string savedPictureName(const std::string& source) {
    std::string name = source;
    const std::size_t separator = name.find_last_of("/\\:");
    if (separator != std::string::npos) name.erase(0, separator + 1);
    const std::size_t period = name.find_last_of('.');
    // A leading period starts a hidden name, not an extension.
    if (period != std::string::npos && period > 0) name.erase(period);
    if (name.empty()) name = "bodeplot";
    return name + ".png";
}

}  // namespace bodeplot
