/*
 * Builds the text that names a shown file from parts that are empty where they do not apply, so
 * that they can be joined without further tests.
 */
#include "platform/kit/shown_name.h"

namespace bodeplot {

std::string_view lastNamePart(std::string_view name, bool typed) {
    const std::size_t separator = name.find_last_of(typed ? "/\\:" : "/");
    // The result is a view into the caller's characters, empty when the separator comes last.
    return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

std::string fileCountSuffix(const ShownFile& file) {
    if (file.count < 2) return {};
    // The index counts from 0: index 1 with count 5 gives " (2 of 5)".
    return " (" + std::to_string(file.index + 1) + " of " + std::to_string(file.count) + ")";
}

std::string referenceSuffix(const ShownFile& file) {
    if (file.reference == nullptr || *file.reference == '\0') return {};
    // Path rules hold here even for a typed file, so a backslash stays in the name.
    return (file.difference ? " minus " : " vs ") + std::string(lastNamePart(file.reference, false));
}

std::string_view shownPart(const ShownFile& file) {
    const std::string_view part = lastNamePart(file.name, file.typed);
    return part.empty() ? std::string_view(file.name) : part;
}

std::string stepSuffix(const ShownFile& file) {
    if (file.step == nullptr || file.step[0] == '\0') return {};
    return " [" + std::string(file.step) + "]";
}

std::string shownFileName(const ShownFile& file) {
    return std::string(shownPart(file)) + stepSuffix(file) + referenceSuffix(file) + fileCountSuffix(file);
}

}  // namespace bodeplot
